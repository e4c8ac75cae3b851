// The actions of a script, each turned into the input a user would give:
// clicks aimed by the cell geometry the controls themselves use, and keys.
#include <algorithm>

#include "desktops/cell_renderer.h"
#include "platform/cell_geometry.h"
#include "script_internal.h"

namespace desktops {
namespace {

using platform::ui::WindowKind;
using platform::ui::WindowView;
namespace ui = platform::ui;
namespace cells = platform::cells;

bool isText(const std::string& word) {
    return !word.empty() && word[0] == '"';
}
std::string textOf(const std::string& word) {
    return word.substr(1);
}

POINT cellPoint(INT column, INT row) {
    return {static_cast<INT>(column * cells::UnitsPerColumn + 1),
            static_cast<INT>(row * cells::UnitsPerRow + 1)};
}

const char* kindName(WindowKind kind) {
    switch (kind) {
    case WindowKind::PushButton:
        return "a push button";
    case WindowKind::CheckBox:
        return "a check box";
    case WindowKind::Edit:
        return "an edit control";
    case WindowKind::ListBox:
        return "a list box";
    case WindowKind::ComboBox:
        return "a combo box";
    case WindowKind::ScrollBar:
        return "a scroll bar";
    default:
        return "another kind of control";
    }
}

// The line of `items` (as the script sees them) that is `text`; -1 for none.
INT indexOf(const std::vector<std::string>& items, const std::string& text) {
    const auto found = std::find(items.begin(), items.end(), text);
    return found != items.end() ? static_cast<INT>(found - items.begin()) : -1;
}

} // namespace

bool ScriptDesktop::act(const ScriptLine& line, HWND dialog) {
    const auto& w = line.words;
    const std::string& verb = w[0];

    if (verb == "key") {
        const auto press = w.size() == 2 ? script::parseKey(w[1]) : std::nullopt;
        if (!press) {
            return fail(line, "expected a key name after \"key\", found " +
                                  (w.size() > 1 ? w[1] : "nothing"));
        }
        ui::pressKey(press->key, press->modifiers, press->character);
        return true;
    }
    if (verb == "answer") {
        const WindowView box = ui::describeWindow(dialog);
        if (w.size() != 2 || !isText(w[1])) {
            return fail(line, "expected answer \"BUTTON\", " + script::foundFrom(w, 0));
        }
        if (!box.isMessageBox) {
            return fail(line, "expected a message box to answer, found the dialog " +
                                  script::quoted(shown(box.text)));
        }
        for (HWND child : ui::childWindows(dialog)) {
            const WindowView button = ui::describeWindow(child);
            if (button.kind == WindowKind::PushButton &&
                shown(withoutMnemonic(button.text)) == textOf(w[1])) {
                ui::click(child, cellPoint(1, 0));
                return true;
            }
        }
        return fail(line, "expected a button " + script::quoted(textOf(w[1])) +
                              " in the message box, found none");
    }
    if (verb == "sysmenu" || verb == "menu") {
        const auto id = w.size() == 2 ? script::parseId(w[1]) : std::nullopt;
        if (!id) {
            return fail(line, "expected " + verb + " ID, " + script::foundFrom(w, 0));
        }
        const WindowView menus = ui::describeWindow(dialog);
        const auto& items = verb == "sysmenu" ? menus.systemMenu : menus.menuBar;
        for (const auto& item : items) {
            if (item.id == static_cast<UINT>(*id) && !item.text.empty()) {
                if (!item.enabled) {
                    return fail(line, "expected menu command " + w[1] +
                                          " to be enabled, found it grayed");
                }
                ui::pickMenuCommand(dialog, verb == "sysmenu", item.id);
                return true;
            }
        }
        return fail(line, "expected a " +
                              std::string(verb == "sysmenu" ? "system menu" : "menu bar") +
                              " command " + w[1] + ", found none");
    }

    // The remaining actions work on one control of the dialog.
    const auto id = w.size() >= 2 ? script::parseId(w[1]) : std::nullopt;
    if (!id) {
        return fail(line,
                    "expected a control ID after \"" + verb + "\", " + script::foundFrom(w, 1));
    }
    HWND control = GetDlgItem(dialog, *id);
    if (control == 0) {
        return fail(line, "expected control " + w[1] + " in the dialog " +
                              script::quoted(shown(ui::describeWindow(dialog).text)) +
                              ", found none");
    }
    const WindowView view = ui::describeWindow(control);
    if (!IsWindowVisible(control) || !view.enabled) {
        return fail(line, "expected control " + w[1] + " to be enabled and visible, found it " +
                              (view.enabled ? "hidden" : "disabled"));
    }
    const bool wantsText = verb == "type" || verb == "select" || verb == "select+" ||
                           verb == "select-to" || verb == "open" || verb == "combo";
    if (wantsText && (w.size() != 3 || !isText(w[2]))) {
        return fail(line, "expected " + verb + " ID \"TEXT\", " + script::foundFrom(w, 0));
    }

    if (verb == "click") {
        const INT row = static_cast<INT>((cells::rowsOf(view.rect) - 1) / 2);
        ui::click(control, cellPoint(1, row));
        return true;
    }
    if (verb == "type") {
        const bool editable =
            view.kind == WindowKind::Edit ||
            (view.kind == WindowKind::ComboBox && (view.style & CBS_TYPEMASK) == CBS_DROPDOWN);
        if (!editable) {
            return fail(line, "expected an edit control or an editable combo box as " + w[1] +
                                  ", found " + kindName(view.kind));
        }
        const auto typed = ansiOf(line, textOf(w[2]));
        if (!typed) {
            return false;
        }
        ui::click(control, cellPoint(0, 0));
        const bool multi = view.kind == WindowKind::Edit && (view.style & ES_MULTILINE) != 0;
        const unsigned whole = multi ? ui::Control : ui::NoModifier;
        ui::pressKey(VK_HOME, whole);
        ui::pressKey(VK_END, whole | ui::Shift);
        for (char c : *typed) {
            if (c == '\n') {
                ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
            } else {
                ui::typeCharacter(c);
            }
        }
        return true;
    }
    if (verb == "select" || verb == "select+" || verb == "select-to" || verb == "open") {
        if (view.kind != WindowKind::ListBox) {
            return fail(line, "expected a list box as " + w[1] + ", found " + kindName(view.kind));
        }
        const auto items = shown(view.items);
        const INT index = indexOf(items, textOf(w[2]));
        if (index < 0) {
            return fail(line, "expected a line " + script::quoted(textOf(w[2])) + " in list " +
                                  w[1] + ", found " + script::quotedList(items));
        }
        const POINT at = ui::pointOfItem(control, index);
        if (verb == "open") {
            ui::doubleClick(control, at);
        } else {
            ui::click(control, at,
                      verb == "select+"     ? ui::Control
                      : verb == "select-to" ? ui::Shift
                                            : ui::NoModifier);
        }
        return true;
    }
    if (verb == "combo") {
        if (view.kind != WindowKind::ComboBox) {
            return fail(line, "expected a combo box as " + w[1] + ", found " + kindName(view.kind));
        }
        const auto items = shown(view.items);
        const INT index = indexOf(items, textOf(w[2]));
        if (index < 0) {
            return fail(line, "expected a line " + script::quoted(textOf(w[2])) + " in combo box " +
                                  w[1] + ", found " + script::quotedList(items));
        }
        if (!view.dropped) {
            ui::click(control, cellPoint(static_cast<INT>(cells::columnsOf(view.rect) - 1), 0));
        }
        ui::click(control, ui::pointOfItem(control, index));
        return true;
    }
    if (verb == "scroll") {
        if (view.kind != WindowKind::ScrollBar || w.size() != 3 ||
            (w[2] != "up" && w[2] != "down")) {
            return fail(line, "expected scroll ID up|down on a scroll bar, " +
                                  (view.kind != WindowKind::ScrollBar
                                       ? std::string("found ") + kindName(view.kind)
                                       : script::foundFrom(w, 0)));
        }
        const LPARAM at = cells::pointOfScrollArrow(
            view.rect, w[2] == "up" ? cells::ScrollArrow::Up : cells::ScrollArrow::Down);
        ui::click(control, {static_cast<INT>(LOWORD(static_cast<DWORD>(at))),
                            static_cast<INT>(HIWORD(static_cast<DWORD>(at)))});
        return true;
    }
    return fail(line, "expected an action or an expectation, found \"" + verb + "\"");
}

} // namespace desktops
