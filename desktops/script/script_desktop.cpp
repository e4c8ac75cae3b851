// Running a script: whenever a dialog waits for input, lines run up to and
// including the next action. Each line's first word names its verb, found
// in the tables of actions and expectations (script_actions.cpp,
// script_expectations.cpp). After an error every later request for input
// is refused, so each open dialog is cancelled and the run comes back to
// its caller, which asks failed() and error().
#include <iostream>

#include "desktops/cell_renderer.h"
#include "script_internal.h"

namespace desktops {

namespace script {

HWND Context::topDialog() const {
    return dialog_ != 0 ? dialog_ : platform::ui::activeModalDialog();
}

bool Context::fail(const std::string& message) const {
    return desktop_.fail(line_.number, message);
}

std::string Context::shown(const std::string& ansi) const {
    return desktop_.codePage_.toUtf8(ansi);
}

std::vector<std::string> Context::shown(const std::vector<std::string>& ansi) const {
    std::vector<std::string> texts;
    for (const std::string& text : ansi) {
        texts.push_back(shown(text));
    }
    return texts;
}

std::optional<std::string> Context::ansiOf(const std::string& utf8) const {
    std::string lacking;
    auto ansi = desktop_.codePage_.fromUtf8(utf8, lacking);
    if (!ansi) {
        fail(lacking.empty() ? "expected UTF-8 text, found " + script::quoted(utf8)
                             : "expected a text the ANSI code page holds, found \"" + lacking +
                                   "\" in " + script::quoted(utf8));
    }
    return ansi;
}

int Context::beeps() const {
    return desktop_.beeps_;
}

void Context::dump() const {
    desktop_.dump();
}

const Verb* findVerb(std::span<const Verb> verbs, const Word& word) {
    for (const Verb& verb : verbs) {
        if (word.is(verb.word)) {
            return &verb;
        }
    }
    return nullptr;
}

namespace {

// "text, caption, ..." for an error that lists what may stand there.
std::string namesOf(std::span<const Verb> verbs) {
    std::string names;
    for (const Verb& verb : verbs) {
        names += (names.empty() ? "" : ", ") + std::string(verb.word);
    }
    return names;
}

} // namespace

} // namespace script

using script::Context;
using script::ScriptLine;

ScriptDesktop::ScriptDesktop() = default;
ScriptDesktop::~ScriptDesktop() = default;

void ScriptDesktop::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
    platform::ui::setScreenSize(width, height);
}

bool ScriptDesktop::fail(int lineNumber, const std::string& message) {
    if (error_.empty()) {
        error_ = "script line " + std::to_string(lineNumber) + ": " + message;
        std::cerr << error_ << "\n";
    }
    return false;
}

void ScriptDesktop::dump() {
    CellGrid grid(width_, height_);
    renderScreen(grid);
    std::ostream& out = output_ != nullptr ? *output_ : std::cout;
    out << codePage_.toUtf8(grid.text());
    out.flush();
}

bool ScriptDesktop::runLine(const ScriptLine& line, HWND dialog, bool& acted) {
    const Context context(*this, line, dialog);
    const script::Word& verb = line.words[0];
    acted = false;
    if (verb.is("dump")) {
        if (line.words.size() != 1) {
            return context.fail("expected dump alone on its line, " +
                                script::foundFrom(line.words, 0));
        }
        dump();
        return true;
    }
    if (verb.is("expect")) {
        if (line.words.size() < 2) {
            return context.fail("expected what to expect after \"expect\", found nothing");
        }
        const script::Verb* expectation = script::findVerb(script::expectations(), line.words[1]);
        if (expectation == nullptr) {
            return context.fail("expected an expectation (" +
                                script::namesOf(script::expectations()) + "), found " +
                                script::quoted(line.words[1].text));
        }
        return expectation->handler(context);
    }
    const script::Verb* action = script::findVerb(script::actions(), verb);
    if (action == nullptr) {
        return context.fail("expected an action or an expectation, found " +
                            script::quoted(verb.text));
    }
    acted = true;
    return action->handler(context);
}

bool ScriptDesktop::supplyInput(HWND dialog) {
    if (failed()) {
        return false;
    }
    codePage_ = AnsiCodePage::ofWorkstation();
    platform::ui::setScreenSize(width_, height_); // the screen `dump` prints
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        bool acted = false;
        if (!runLine(line, dialog, acted)) {
            return false;
        }
        if (acted) {
            return true;
        }
    }
    const std::string waiting = codePage_.toUtf8(platform::ui::describeWindow(dialog).text);
    return fail(lastLine_,
                "expected another action after this last line, found the end of the script while "
                "the dialog " +
                    script::quoted(waiting) + " waits for input");
}

bool ScriptDesktop::finish() {
    codePage_ = AnsiCodePage::ofWorkstation();
    while (!failed() && next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        const script::Word& verb = line.words[0];
        if (verb.is("dump") || verb.is("expect")) {
            bool acted = false;
            runLine(line, 0, acted);
        } else {
            fail(line.number, "expected a dialog waiting for " + script::quoted(verb.text) +
                                  ", found no dialog open");
        }
    }
    return !failed();
}

namespace {
std::unique_ptr<ScriptDesktop>& installedScript() {
    static std::unique_ptr<ScriptDesktop> desktop;
    return desktop;
}
} // namespace

bool installScriptDesktop(const std::filesystem::path& file, std::string& error) {
    auto desktop = std::make_unique<ScriptDesktop>();
    if (!desktop->loadFile(file, error)) {
        return false;
    }
    platform::ui::installDesktop(desktop.get());
    installedScript() = std::move(desktop);
    return true;
}

ScriptDesktop* installedScriptDesktop() {
    ScriptDesktop* desktop = installedScript().get();
    return desktop != nullptr && platform::ui::installedDesktop() == desktop ? desktop : nullptr;
}

} // namespace desktops
