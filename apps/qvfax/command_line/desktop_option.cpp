// The --ui option; see desktop_option.h.
#include "qvfax/command_line/desktop_option.h"

#include <string>

#include <unistd.h>

#include "desktops/batch_desktop.h"
#include "desktops/script_desktop.h"
#include "desktops/terminal_desktop.h"
#include "qvfax/command_line/completion.h"
#include "qvfax/host/host.h"

namespace qvfax {
namespace {

// Turns the value of --ui into an installed desktop and keeps the choice in one string for the
// whole process. addDesktopOption makes installDesktop the option's callback, so a given --ui
// takes effect while the command line is parsed. chooseDesktopForPerson installs one only while
// that string is empty, so it has to run after parsing. desktopHasUser judges by the same string,
// while finishDesktop asks the desktops code for its script.
constexpr const char* ScriptPrefix = "script:";

// What --ui installed, or empty.
std::string chosenDesktop;

void installDesktop(const std::string& choice) {
    std::string error;
    chosenDesktop = choice;
    if (choice == "batch") {
        desktops::installBatchDesktop();
        return;
    }
    if (choice == "terminal") {
        if (!desktops::installTerminalDesktop(error)) {
            throw UserError(error);
        }
        return;
    }
    // The size test keeps a bare "script:" out, which then ends in the usage error; "script:a.txt"
    // passes "a.txt" on.
    if (choice.starts_with(ScriptPrefix) && choice.size() > std::string(ScriptPrefix).size()) {
        if (!desktops::installScriptDesktop(choice.substr(std::string(ScriptPrefix).size()),
                                            error)) {
            throw UserError(error);
        }
        return;
    }
    throw UsageError("--ui takes batch, script:FILE or terminal, not \"" + choice + "\"");
}

} // namespace

void addDesktopOption(CLI::App& app) {
    CLI::Option* option =
        app.add_option_function<std::string>(
               "--ui", installDesktop,
               "Where dialogs are shown: batch (default), script:FILE or terminal")
            ->type_name("MODE")
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    completeValues(option, {"batch", ScriptPrefix, "terminal"});
    completeFilesAfter(option, ScriptPrefix);
}

void chooseDesktopForPerson() {
    if (chosenDesktop.empty()) {
        installDesktop(isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0 ? "terminal"
                                                                               : "batch");
    }
}

bool desktopHasUser() {
    return !chosenDesktop.empty() && chosenDesktop != "batch";
}

bool finishDesktop() {
    // Null means that no script desktop is installed, which counts as success.
    desktops::ScriptDesktop* script = desktops::installedScriptDesktop();
    return script == nullptr || script->finish();
}

} // namespace qvfax
