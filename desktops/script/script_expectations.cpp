// The expectations of a script, checked against the window stack and what
// the platform observed. Each failure says what was expected and found.
#include "desktops/cell_renderer.h"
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

std::string cursorName(HCURSOR cursor) {
    if (cursor == ui::waitCursor()) {
        return "wait";
    }
    return cursor == LoadCursor(0, IDC_ARROW) ? "arrow" : "cursor " + std::to_string(cursor);
}

// The words that name a message box's icon and its buttons.
struct MessageBoxWord {
    const char* word;
    UINT style;
    UINT mask;
};
constexpr MessageBoxWord messageBoxWords[] = {
    {"stop", MB_ICONSTOP, MB_ICONMASK},
    {"question", MB_ICONQUESTION, MB_ICONMASK},
    {"exclamation", MB_ICONEXCLAMATION, MB_ICONMASK},
    {"noicon", 0, MB_ICONMASK},
    {"ok", MB_OK, MB_TYPEMASK},
    {"okcancel", MB_OKCANCEL, MB_TYPEMASK},
    {"yesno", MB_YESNO, MB_TYPEMASK},
};

const MessageBoxWord* messageBoxWord(const std::string& word) {
    for (const MessageBoxWord& known : messageBoxWords) {
        if (word == known.word) {
            return &known;
        }
    }
    return nullptr;
}

// "question yesno": the icon and the buttons of a message box's style.
std::string describeStyle(UINT style) {
    std::string icon;
    std::string buttons;
    for (const MessageBoxWord& known : messageBoxWords) {
        if ((style & known.mask) == known.style) {
            (known.mask == MB_ICONMASK ? icon : buttons) = known.word;
        }
    }
    return icon + " " + buttons;
}

} // namespace

// expect message "TEXT" [ICON] [BUTTONS]: the topmost dialog is a message
// box with that text (and that icon and those buttons, where named).
bool ScriptDesktop::expectMessage(const ScriptLine& line, HWND box, const WindowView& shownBox) {
    const auto& w = line.words;
    UINT wanted = 0;
    UINT named = 0;
    for (std::size_t i = 3; i < w.size(); ++i) {
        const MessageBoxWord* word = messageBoxWord(w[i]);
        if (word == nullptr || (named & word->mask) != 0) {
            return fail(line, "expected an icon (stop, question, exclamation, noicon) and buttons "
                              "(ok, okcancel, yesno) after the message, found " +
                                  w[i]);
        }
        wanted |= word->style;
        named |= word->mask;
    }
    const std::string text = textOf(w[2]);
    std::string expected = "the message " + script::quoted(text);
    for (std::size_t i = 3; i < w.size(); ++i) {
        expected += " " + w[i];
    }
    if (!shownBox.isMessageBox) {
        return fail(line, "expected " + expected + ", found the dialog " +
                              script::quoted(shown(shownBox.text)));
    }
    std::string actual;
    for (HWND child : ui::childWindows(box)) {
        const WindowView part = ui::describeWindow(child);
        if (part.kind == WindowKind::StaticText) {
            actual = shown(part.text);
        }
    }
    const UINT style = shownBox.messageBoxStyle & (MB_ICONMASK | MB_TYPEMASK);
    return (actual == text && (style & named) == wanted) ||
           fail(line, "expected " + expected + ", found the message " + script::quoted(actual) +
                          " " + describeStyle(style));
}

bool ScriptDesktop::expect(const ScriptLine& line, HWND dialog) {
    const auto& w = line.words;
    if (w.size() < 2) {
        return fail(line, "expected what to expect after \"expect\", found nothing");
    }
    const std::string& what = w[1];

    if (what == "dialog" || what == "message") {
        if (w.size() < 3 || !isText(w[2]) || (what == "dialog" && w.size() != 3)) {
            return fail(line, "expected expect " + what + " \"TEXT\"" +
                                  (what == "message" ? " [ICON] [BUTTONS]" : "") + ", " +
                                  script::foundFrom(w, 0));
        }
        const HWND top = dialog != 0 ? dialog : ui::activeModalDialog();
        const WindowView box = ui::describeWindow(top);
        if (top == 0) {
            return fail(line, "expected the " + what + " " + script::quoted(textOf(w[2])) +
                                  ", found no dialog open");
        }
        if (what == "dialog") {
            return shown(box.text) == textOf(w[2]) ||
                   fail(line, "expected the dialog " + script::quoted(textOf(w[2])) + ", found " +
                                  script::quoted(shown(box.text)));
        }
        return expectMessage(line, top, box);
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
        return beeps_ == *count ||
               fail(line, "expected " + w[2] + " beeps, found " + std::to_string(beeps_));
    }

    if (what == "cursor") {
        if (w.size() != 3 || (w[2] != "wait" && w[2] != "arrow")) {
            return fail(line, "expected expect cursor wait|arrow, " + script::foundFrom(w, 0));
        }
        const std::string actual = cursorName(ui::currentCursor());
        return actual == w[2] || fail(line, "expected the cursor " + w[2] + ", found " + actual);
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
        return shown(view.text) == textOf(w[3]) ||
               fail(line, "expected " + what + " " + script::quoted(textOf(w[3])) + " in " + name +
                              ", found " + script::quoted(shown(view.text)));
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
                actual.push_back(shown(view.items[i]));
            }
        }
        return actual == wanted ||
               fail(line, "expected " + what + " " + script::quotedList(wanted) + " in " + name +
                              ", found " + script::quotedList(actual));
    }
    if (what == "caret") {
        if (w.size() != 4 || !isText(w[3])) {
            return fail(line, "expected expect caret ID \"LINE\", " + script::foundFrom(w, 0));
        }
        const bool hasCaret =
            view.caretIndex >= 0 && static_cast<std::size_t>(view.caretIndex) < view.items.size();
        const std::string actual =
            hasCaret ? shown(view.items[static_cast<std::size_t>(view.caretIndex)]) : "";
        return (hasCaret && actual == textOf(w[3])) ||
               fail(line, "expected the caret on " + script::quoted(textOf(w[3])) + " in " + name +
                              ", found " +
                              (hasCaret ? "it on " + script::quoted(actual) : "no caret"));
    }
    return fail(line, "expected an expectation (text, caption, enabled, checked, visible, focus, "
                      "caret, dialog, message, items, selected, help, beeps, cursor), found \"" +
                          what + "\"");
}

} // namespace desktops
