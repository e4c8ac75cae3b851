// The expectations of a script, checked against the window stack and what
// the platform observed. Each failure says what was expected and found.
// One small handler per expectation; the table at the end names them.
#include "desktops/cell_renderer.h"
#include "script_internal.h"

namespace desktops::script {
namespace {

using platform::ui::WindowKind;
using platform::ui::WindowView;
namespace ui = platform::ui;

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

const MessageBoxWord* messageBoxWord(const Word& word) {
    for (const MessageBoxWord& known : messageBoxWords) {
        if (word.is(known.word)) {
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

// expect dialog "CAPTION"
bool dialog(const Context& c) {
    const auto& w = c.words();
    if (w.size() != 3 || !w[2].quoted) {
        return c.fail("expected expect dialog \"TEXT\", " + foundFrom(w, 0));
    }
    const HWND top = c.topDialog();
    if (top == 0) {
        return c.fail("expected the dialog " + script::quoted(w[2].text) +
                      ", found no dialog open");
    }
    const std::string caption = c.shown(ui::describeWindow(top).text);
    return caption == w[2].text || c.fail("expected the dialog " + script::quoted(w[2].text) +
                                          ", found " + script::quoted(caption));
}

// expect message "TEXT" [ICON] [BUTTONS]: the topmost dialog is a message
// box with that text (and that icon and those buttons, where named).
bool message(const Context& c) {
    const auto& w = c.words();
    if (w.size() < 3 || !w[2].quoted) {
        return c.fail("expected expect message \"TEXT\" [ICON] [BUTTONS], " + foundFrom(w, 0));
    }
    const HWND top = c.topDialog();
    if (top == 0) {
        return c.fail("expected the message " + script::quoted(w[2].text) +
                      ", found no dialog open");
    }
    UINT wanted = 0;
    UINT named = 0;
    std::string expected = "the message " + script::quoted(w[2].text);
    for (std::size_t i = 3; i < w.size(); ++i) {
        const MessageBoxWord* word = messageBoxWord(w[i]);
        if (word == nullptr || (named & word->mask) != 0) {
            return c.fail("expected an icon (stop, question, exclamation, noicon) and buttons "
                          "(ok, okcancel, yesno) after the message, found " +
                          written(w[i]));
        }
        wanted |= word->style;
        named |= word->mask;
        expected += " " + w[i].text;
    }
    const WindowView box = ui::describeWindow(top);
    if (!box.isMessageBox) {
        return c.fail("expected " + expected + ", found the dialog " +
                      script::quoted(c.shown(box.text)));
    }
    std::string actual;
    for (HWND child : ui::childWindows(top)) {
        const WindowView part = ui::describeWindow(child);
        if (part.kind == WindowKind::StaticText) {
            actual = c.shown(part.text);
        }
    }
    const UINT style = box.messageBoxStyle & (MB_ICONMASK | MB_TYPEMASK);
    return (actual == w[2].text && (style & named) == wanted) ||
           c.fail("expected " + expected + ", found the message " + script::quoted(actual) + " " +
                  describeStyle(style));
}

// expect help TOPIC|index|none: the last help request.
bool help(const Context& c) {
    const auto& w = c.words();
    if (w.size() != 3) {
        return c.fail("expected expect help TOPIC|index|none, " + foundFrom(w, 0));
    }
    const auto& requests = ui::helpRequests();
    bool matches = false;
    if (w[2].is("none")) {
        matches = requests.empty();
    } else if (w[2].is("index")) {
        matches = !requests.empty() && requests.back().command == HELP_INDEX;
    } else if (const auto topic = parseId(w[2])) {
        matches = !requests.empty() && requests.back().command == HELP_CONTEXT &&
                  requests.back().data == static_cast<DWORD>(static_cast<WORD>(*topic));
    } else {
        return c.fail("expected a help topic number, index or none, found " + written(w[2]));
    }
    return matches || c.fail("expected help " + w[2].text + ", found " + describeHelp());
}

// expect beeps COUNT: beeps since the script was loaded.
bool beeps(const Context& c) {
    const auto& w = c.words();
    const auto count = w.size() == 3 ? parseId(w[2]) : std::nullopt;
    if (!count) {
        return c.fail("expected expect beeps COUNT, " + foundFrom(w, 0));
    }
    return c.beeps() == *count ||
           c.fail("expected " + w[2].text + " beeps, found " + std::to_string(c.beeps()));
}

// expect cursor wait|arrow
bool cursor(const Context& c) {
    const auto& w = c.words();
    if (w.size() != 3 || (!w[2].is("wait") && !w[2].is("arrow"))) {
        return c.fail("expected expect cursor wait|arrow, " + foundFrom(w, 0));
    }
    const std::string actual = cursorName(ui::currentCursor());
    return actual == w[2].text || c.fail("expected the cursor " + w[2].text + ", found " + actual);
}

// The control an expectation names after its word, in the topmost dialog.
struct Control {
    HWND handle;
    WindowView view;
    std::string name; // "control 202"
};

// With `text` ("TEXT", "LINE"), the line must be expect WHAT ID "TEXT".
std::optional<Control> controlOf(const Context& c, const char* text = nullptr) {
    const auto& w = c.words();
    const auto id = w.size() >= 3 ? parseId(w[2]) : std::nullopt;
    if (!id) {
        c.fail("expected a control ID after \"expect " + w[1].text + "\", " + foundFrom(w, 2));
        return std::nullopt;
    }
    const HWND top = c.topDialog();
    const HWND control = top != 0 ? GetDlgItem(top, *id) : 0;
    if (control == 0) {
        c.fail("expected control " + w[2].text + ", found none");
        return std::nullopt;
    }
    if (text != nullptr && (w.size() != 4 || !w[3].quoted)) {
        c.fail("expected expect " + w[1].text + " ID \"" + text + "\", " + foundFrom(w, 0));
        return std::nullopt;
    }
    return Control{control, ui::describeWindow(control), "control " + w[2].text};
}

// expect text|caption ID "TEXT"
bool text(const Context& c) {
    const auto control = controlOf(c, "TEXT");
    if (!control) {
        return false;
    }
    const auto& w = c.words();
    const std::string& what = w[1].text;
    const std::string actual = c.shown(control->view.text);
    return actual == w[3].text ||
           c.fail("expected " + what + " " + script::quoted(w[3].text) + " in " + control->name +
                  ", found " + script::quoted(actual));
}

// expect enabled|checked|visible ID true|false
bool state(const Context& c) {
    const auto control = controlOf(c);
    if (!control) {
        return false;
    }
    const auto& w = c.words();
    const std::string& what = w[1].text;
    const auto wanted = w.size() == 4 ? parseBool(w[3]) : std::nullopt;
    if (!wanted) {
        return c.fail("expected expect " + what + " ID true|false, " + foundFrom(w, 0));
    }
    const bool actual = what == "enabled"   ? control->view.enabled
                        : what == "checked" ? control->view.checked
                                            : IsWindowVisible(control->handle) != 0;
    return actual == *wanted || c.fail("expected " + control->name + " " + what + " " +
                                       yesNo(*wanted) + ", found " + yesNo(actual));
}

// expect focus ID
bool focus(const Context& c) {
    const auto control = controlOf(c);
    if (!control) {
        return false;
    }
    const HWND focused = GetFocus();
    return control->view.focused ||
           c.fail("expected the focus on " + control->name + ", found " +
                  (focused != 0 ? "it on control " + std::to_string(GetDlgCtrlID(focused))
                                : std::string("no control with the focus")));
}

// expect items|selected ID "LINE" ...: all the lines, or the selected ones.
bool lines(const Context& c) {
    const auto control = controlOf(c);
    if (!control) {
        return false;
    }
    const auto& w = c.words();
    const bool all = w[1].is("items");
    std::vector<std::string> wanted;
    for (std::size_t i = 3; i < w.size(); ++i) {
        if (!w[i].quoted) {
            return c.fail("expected texts in double quotes, found " + w[i].text);
        }
        wanted.push_back(w[i].text);
    }
    const WindowView& view = control->view;
    std::vector<std::string> actual;
    for (std::size_t i = 0; i < view.items.size(); ++i) {
        if (all || view.selected[i]) {
            actual.push_back(c.shown(view.items[i]));
        }
    }
    return actual == wanted || c.fail("expected " + w[1].text + " " + quotedList(wanted) + " in " +
                                      control->name + ", found " + quotedList(actual));
}

// expect caret ID "LINE": the line of a list that has the caret.
bool caret(const Context& c) {
    const auto control = controlOf(c, "LINE");
    if (!control) {
        return false;
    }
    const auto& w = c.words();
    const WindowView& view = control->view;
    const bool hasCaret =
        view.caretIndex >= 0 && static_cast<std::size_t>(view.caretIndex) < view.items.size();
    const std::string actual =
        hasCaret ? c.shown(view.items[static_cast<std::size_t>(view.caretIndex)]) : "";
    return (hasCaret && actual == w[3].text) ||
           c.fail("expected the caret on " + script::quoted(w[3].text) + " in " + control->name +
                  ", found " + (hasCaret ? "it on " + script::quoted(actual) : "no caret"));
}

constexpr Verb expectationTable[] = {
    {"text", text},       {"caption", text},  {"enabled", state},  {"checked", state},
    {"visible", state},   {"focus", focus},   {"caret", caret},    {"dialog", dialog},
    {"message", message}, {"items", lines},   {"selected", lines}, {"help", help},
    {"beeps", beeps},     {"cursor", cursor},
};

} // namespace

std::span<const Verb> expectations() {
    return expectationTable;
}

} // namespace desktops::script
