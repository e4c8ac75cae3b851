// Running a script: whenever a dialog waits for input, lines run up to and
// including the next action. After an error every later request for input
// is refused, so each open dialog is cancelled and the run comes back to
// its caller, which asks failed() and error().
#include <iostream>

#include "desktops/cell_renderer.h"
#include "script_internal.h"

namespace desktops {

void ScriptDesktop::setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

bool ScriptDesktop::fail(const ScriptLine& line, const std::string& message) {
    if (error_.empty()) {
        error_ = "script line " + std::to_string(line.number) + ": " + message;
        std::cerr << error_ << "\n";
    }
    return false;
}

std::vector<std::string> ScriptDesktop::shown(const std::vector<std::string>& ansi) const {
    std::vector<std::string> texts;
    for (const std::string& text : ansi) {
        texts.push_back(shown(text));
    }
    return texts;
}

std::optional<std::string> ScriptDesktop::ansiOf(const ScriptLine& line, const std::string& utf8) {
    std::string lacking;
    auto ansi = codePage_.fromUtf8(utf8, lacking);
    if (!ansi) {
        fail(line, lacking.empty() ? "expected UTF-8 text, found " + script::quoted(utf8)
                                   : "expected a text the ANSI code page holds, found \"" +
                                         lacking + "\" in " + script::quoted(utf8));
    }
    return ansi;
}

void ScriptDesktop::dump() {
    CellGrid grid(width_, height_);
    renderScreen(grid);
    std::ostream& out = output_ != nullptr ? *output_ : std::cout;
    out << shown(grid.text());
    out.flush();
}

bool ScriptDesktop::runLine(const ScriptLine& line, HWND dialog, bool& acted) {
    const std::string& verb = line.words[0];
    acted = false;
    if (verb == "dump" && line.words.size() == 1) {
        dump();
        return true;
    }
    if (verb == "expect") {
        return expect(line, dialog);
    }
    acted = true;
    return act(line, dialog);
}

bool ScriptDesktop::supplyInput(HWND dialog) {
    if (failed()) {
        return false;
    }
    codePage_ = AnsiCodePage::ofWorkstation();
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
    const std::string waiting = shown(platform::ui::describeWindow(dialog).text);
    return fail(
        ScriptLine{lastLine_, {}},
        "expected another action after this last line, found the end of the script while the "
        "dialog " +
            script::quoted(waiting) + " waits for input");
}

bool ScriptDesktop::finish() {
    codePage_ = AnsiCodePage::ofWorkstation();
    while (!failed() && next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        if (line.words[0] == "dump" || line.words[0] == "expect") {
            bool acted = false;
            runLine(line, 0, acted);
        } else {
            fail(line,
                 "expected a dialog waiting for \"" + line.words[0] + "\", found no dialog open");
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
