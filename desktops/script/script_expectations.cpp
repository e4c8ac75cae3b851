// The expectations of a script, checked against the window stack and what
// the platform observed. Each failure says what was expected and found.
#include "desktops/cell_renderer.h"
#include "platform/faults.h"
#include "script_internal.h"

namespace desktops {
namespace {

using platform::ui::WindowKind;
using platform::ui::WindowView;
namespace ui = platform::ui;

bool isText(const std::string& word) {
    return !word.empty() && word[0] == '"';
}
std::string textOf(const std::string& word) {
    return word.substr(1);
}

std::string yesNo(bool value) {
    return value ? "true" : "false";
}

std::string describeHelp() {
    const auto& requests = ui::helpRequests();
    if (requests.empty()) {
        return "no help request";
    }
    const auto& last = requests.back();
    if (last.command == HELP_CONTEXT) {
        return "help topic " + std::to_string(last.data) + " of " + last.file;
    }
    if (last.command == HELP_INDEX) {
        return "the help index of " + last.file;
    }
    return "help command " + std::to_string(last.command);
}

} // namespace

bool ScriptDesktop::expect(const ScriptLine& line, HWND dialog) {
    const auto& w = line.words;
    if (w.size() < 2) {
        return fail(line, "expected what to expect after \"expect\", found nothing");
    }
    const std::string& what = w[1];

    if (what == "dialog" || what == "message") {
        if (w.size() != 3 || !isText(w[2])) {
            return fail(line, "expected expect " + what + " \"TEXT\", " + script::foundFrom(w, 0));
        }
        const HWND top = dialog != 0 ? dialog : ui::activeModalDialog();
        const WindowView shown = ui::describeWindow(top);
        if (top == 0) {
            return fail(line, "expected the " + what + " " + script::quoted(textOf(w[2])) +
                                  ", found no dialog open");
        }
        if (what == "dialog") {
            return shown.text == textOf(w[2]) ||
                   fail(line, "expected the dialog " + script::quoted(textOf(w[2])) + ", found " +
                                  script::quoted(shown.text));
        }
        std::string found = "the dialog " + script::quoted(shown.text);
        if (shown.isMessageBox) {
            for (HWND child : ui::childWindows(top)) {
                const WindowView part = ui::describeWindow(child);
                if (part.kind == WindowKind::StaticText) {
                    if (part.text == textOf(w[2])) {
                        return true;
                    }
                    found = "the message " + script::quoted(part.text);
                }
            }
        }
        return fail(line,
                    "expected the message " + script::quoted(textOf(w[2])) + ", found " + found);
    }
    if (what == "help") {
        if (w.size() != 3) {
            return fail(line, "expected expect help TOPIC|index|none, " + script::foundFrom(w, 0));
        }
        const auto& requests = ui::helpRequests();
        bool matches = false;
        if (w[2] == "none") {
            matches = requests.empty();
        } else if (w[2] == "index") {
            matches = !requests.empty() && requests.back().command == HELP_INDEX;
        } else if (const auto topic = script::parseId(w[2])) {
            matches = !requests.empty() && requests.back().command == HELP_CONTEXT &&
                      requests.back().data == static_cast<DWORD>(static_cast<WORD>(*topic));
        } else {
            return fail(line, "expected a help topic number, index or none, found " + w[2]);
        }
        return matches || fail(line, "expected help " + w[2] + ", found " + describeHelp());
    }
    if (what == "beeps") {
        const auto count = w.size() == 3 ? script::parseId(w[2]) : std::nullopt;
        if (!count) {
            return fail(line, "expected expect beeps COUNT, " + script::foundFrom(w, 0));
        }
        const int beeps = platform::observe::beepCount() - beepsAtStart_;
        return beeps == *count ||
               fail(line, "expected " + w[2] + " beeps, found " + std::to_string(beeps));
    }

    // The remaining expectations name a control of the dialog.
    const auto id = w.size() >= 3 ? script::parseId(w[2]) : std::nullopt;
    if (!id) {
        return fail(line, "expected a control ID after \"expect " + what + "\", " +
                              script::foundFrom(w, 2));
    }
    const HWND top = dialog != 0 ? dialog : ui::activeModalDialog();
    const HWND control = top != 0 ? GetDlgItem(top, *id) : 0;
    if (control == 0) {
        return fail(line, "expected control " + w[2] + ", found none");
    }
    const WindowView view = ui::describeWindow(control);
    const std::string name = "control " + w[2];

    if (what == "text" || what == "caption") {
        if (w.size() != 4 || !isText(w[3])) {
            return fail(line,
                        "expected expect " + what + " ID \"TEXT\", " + script::foundFrom(w, 0));
        }
        return view.text == textOf(w[3]) ||
               fail(line, "expected " + what + " " + script::quoted(textOf(w[3])) + " in " + name +
                              ", found " + script::quoted(view.text));
    }
    if (what == "enabled" || what == "checked" || what == "visible") {
        const auto wanted = w.size() == 4 ? script::parseBool(w[3]) : std::nullopt;
        if (!wanted) {
            return fail(line,
                        "expected expect " + what + " ID true|false, " + script::foundFrom(w, 0));
        }
        const bool actual = what == "enabled"   ? view.enabled
                            : what == "checked" ? view.checked
                                                : IsWindowVisible(control) != 0;
        return actual == *wanted || fail(line, "expected " + name + " " + what + " " +
                                                   yesNo(*wanted) + ", found " + yesNo(actual));
    }
    if (what == "focus") {
        const HWND focus = GetFocus();
        return view.focused ||
               fail(line, "expected the focus on " + name + ", found " +
                              (focus != 0 ? "it on control " + std::to_string(GetDlgCtrlID(focus))
                                          : std::string("no control with the focus")));
    }
    if (what == "items" || what == "selected") {
        std::vector<std::string> wanted;
        for (std::size_t i = 3; i < w.size(); ++i) {
            if (!isText(w[i])) {
                return fail(line, "expected texts in double quotes, found " + w[i]);
            }
            wanted.push_back(textOf(w[i]));
        }
        std::vector<std::string> actual;
        for (std::size_t i = 0; i < view.items.size(); ++i) {
            if (what == "items" || view.selected[i]) {
                actual.push_back(view.items[i]);
            }
        }
        return actual == wanted ||
               fail(line, "expected " + what + " " + script::quotedList(wanted) + " in " + name +
                              ", found " + script::quotedList(actual));
    }
    return fail(line,
                "expected an expectation (text, caption, enabled, checked, visible, focus, dialog, "
                "message, items, selected, help, beeps), found \"" +
                    what + "\"");
}

} // namespace desktops
