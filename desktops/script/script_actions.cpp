// The actions of a script, each turned into the input a user would give:
// clicks aimed by the cell geometry the controls themselves use, and keys.
// One small handler per verb; the table at the end names them.
#include <algorithm>

#include "desktops/cell_renderer.h"
#include "platform/cell_geometry.h"
#include "script_internal.h"

namespace desktops::script {
namespace {

using platform::ui::WindowKind;
using platform::ui::WindowView;
namespace ui = platform::ui;
namespace cells = platform::cells;

POINT cellPoint(INT column, INT row) {
    return {static_cast<INT>(column * cells::UnitsPerColumn + 1),
            static_cast<INT>(row * cells::UnitsPerRow + 1)};
}

POINT pointOf(LPARAM packed) {
    return {static_cast<INT>(LOWORD(static_cast<DWORD>(packed))),
            static_cast<INT>(HIWORD(static_cast<DWORD>(packed)))};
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
int indexOf(const std::vector<std::string>& items, const std::string& text) {
    const auto found = std::find(items.begin(), items.end(), text);
    return found != items.end() ? static_cast<int>(found - items.begin()) : -1;
}

// key NAME
bool key(const Context& c) {
    const auto& w = c.words();
    const auto press = w.size() == 2 && !w[1].quoted ? parseKey(w[1].text) : std::nullopt;
    if (!press) {
        return c.fail("expected a key name after \"key\", found " +
                      (w.size() > 1 ? written(w[1]) : "nothing"));
    }
    ui::pressKey(press->key, press->modifiers, press->character);
    return true;
}

// answer "BUTTON"
bool answer(const Context& c) {
    const auto& w = c.words();
    if (w.size() != 2 || !w[1].quoted) {
        return c.fail("expected answer \"BUTTON\", " + foundFrom(w, 0));
    }
    const WindowView box = ui::describeWindow(c.dialog());
    if (!box.isMessageBox) {
        return c.fail("expected a message box to answer, found the dialog " +
                      script::quoted(c.shown(box.text)));
    }
    for (HWND child : ui::childWindows(c.dialog())) {
        const WindowView button = ui::describeWindow(child);
        if (button.kind == WindowKind::PushButton &&
            c.shown(withoutMnemonic(button.text)) == w[1].text) {
            ui::click(child, cellPoint(1, 0));
            return true;
        }
    }
    return c.fail("expected a button " + script::quoted(w[1].text) +
                  " in the message box, found none");
}

// sysmenu ID | menu ID
bool menuCommand(const Context& c) {
    const auto& w = c.words();
    const bool system = w[0].is("sysmenu");
    const auto id = w.size() == 2 ? parseId(w[1]) : std::nullopt;
    if (!id) {
        return c.fail("expected " + w[0].text + " ID, " + foundFrom(w, 0));
    }
    const WindowView menus = ui::describeWindow(c.dialog());
    for (const auto& item : system ? menus.systemMenu : menus.menuBar) {
        if (item.id == static_cast<UINT>(*id) && !item.text.empty()) {
            if (!item.enabled) {
                return c.fail("expected menu command " + w[1].text +
                              " to be enabled, found it grayed");
            }
            ui::pickMenuCommand(c.dialog(), system, item.id);
            return true;
        }
    }
    return c.fail("expected a " + std::string(system ? "system menu" : "menu bar") + " command " +
                  w[1].text + ", found none");
}

// The control an action names after its verb, enabled and visible; with
// `text`, the line must be VERB ID "TEXT".
struct Target {
    HWND control;
    WindowView view;
};

std::optional<Target> targetOf(const Context& c, bool text) {
    const auto& w = c.words();
    const std::string& verb = w[0].text;
    const auto id = w.size() >= 2 ? parseId(w[1]) : std::nullopt;
    if (!id) {
        c.fail("expected a control ID after \"" + verb + "\", " + foundFrom(w, 1));
        return std::nullopt;
    }
    HWND control = GetDlgItem(c.dialog(), *id);
    if (control == 0) {
        c.fail("expected control " + w[1].text + " in the dialog " +
               script::quoted(c.shown(ui::describeWindow(c.dialog()).text)) + ", found none");
        return std::nullopt;
    }
    const WindowView view = ui::describeWindow(control);
    if (!IsWindowVisible(control) || !view.enabled) {
        c.fail("expected control " + w[1].text + " to be enabled and visible, found it " +
               (view.enabled ? "hidden" : "disabled"));
        return std::nullopt;
    }
    if (text && (w.size() != 3 || !w[2].quoted)) {
        c.fail("expected " + verb + " ID \"TEXT\", " + foundFrom(w, 0));
        return std::nullopt;
    }
    return Target{control, view};
}

// click ID
bool click(const Context& c) {
    const auto target = targetOf(c, false);
    if (!target) {
        return false;
    }
    const INT row = static_cast<INT>((cells::rowsOf(target->view.rect) - 1) / 2);
    ui::click(target->control, cellPoint(1, row));
    return true;
}

// type ID "TEXT": focus the field, select its text and type over it;
// with "", delete what is selected, so the field is emptied.
bool type(const Context& c) {
    const auto target = targetOf(c, true);
    if (!target) {
        return false;
    }
    const WindowView& view = target->view;
    const bool editable =
        view.kind == WindowKind::Edit ||
        (view.kind == WindowKind::ComboBox && (view.style & CBS_TYPEMASK) == CBS_DROPDOWN);
    if (!editable) {
        return c.fail("expected an edit control or an editable combo box as " + c.words()[1].text +
                      ", found " + kindName(view.kind));
    }
    const auto typed = c.ansiOf(c.words()[2].text);
    if (!typed) {
        return false;
    }
    ui::click(target->control, cellPoint(0, 0));
    const bool multi = view.kind == WindowKind::Edit && (view.style & ES_MULTILINE) != 0;
    const unsigned whole = multi ? ui::Control : ui::NoModifier;
    ui::pressKey(VK_HOME, whole);
    ui::pressKey(VK_END, whole | ui::Shift);
    if (typed->empty()) {
        ui::pressKey(VK_DELETE, ui::NoModifier);
    }
    for (char character : *typed) {
        if (character == '\n') {
            ui::pressKey(VK_RETURN, ui::NoModifier, '\r');
        } else {
            ui::typeCharacter(character);
        }
    }
    return true;
}

// The line an action names (VERB ID "LINE") in a list box or a combo box.
struct Line {
    Target target;
    int index;
};

std::optional<Line> lineOf(const Context& c, WindowKind kind) {
    const auto target = targetOf(c, true);
    if (!target) {
        return std::nullopt;
    }
    const auto& w = c.words();
    const bool list = kind == WindowKind::ListBox;
    if (target->view.kind != kind) {
        c.fail(std::string("expected ") + kindName(kind) + " as " + w[1].text + ", found " +
               kindName(target->view.kind));
        return std::nullopt;
    }
    const auto items = c.shown(target->view.items);
    const int index = indexOf(items, w[2].text);
    if (index < 0) {
        c.fail("expected a line " + script::quoted(w[2].text) +
               (list ? " in list " : " in combo box ") + w[1].text + ", found " +
               quotedList(items));
        return std::nullopt;
    }
    return Line{*target, index};
}

// select | select+ | select-to | open ID "LINE": click, Ctrl+click,
// Shift+click or double-click a line of a list box.
bool pickLine(const Context& c) {
    const auto line = lineOf(c, WindowKind::ListBox);
    if (!line) {
        return false;
    }
    const Word& verb = c.words()[0];
    const HWND list = line->target.control;
    const POINT at = ui::pointOfItem(list, line->index);
    if (verb.is("open")) {
        ui::doubleClick(list, at);
    } else {
        ui::click(list, at,
                  verb.is("select+")     ? ui::Control
                  : verb.is("select-to") ? ui::Shift
                                         : ui::NoModifier);
    }
    return true;
}

// combo ID "LINE": drop the list down and click the line.
bool combo(const Context& c) {
    const auto line = lineOf(c, WindowKind::ComboBox);
    if (!line) {
        return false;
    }
    const Target& box = line->target;
    if (!box.view.dropped) {
        ui::click(box.control, cellPoint(static_cast<INT>(cells::columnsOf(box.view.rect) - 1), 0));
    }
    ui::click(box.control, ui::pointOfItem(box.control, line->index));
    return true;
}

// scroll ID up|down: click that arrow of the scroll bar.
bool scroll(const Context& c) {
    const auto target = targetOf(c, false);
    if (!target) {
        return false;
    }
    const auto& w = c.words();
    const WindowView& view = target->view;
    if (view.kind != WindowKind::ScrollBar || w.size() != 3 ||
        (!w[2].is("up") && !w[2].is("down"))) {
        return c.fail("expected scroll ID up|down on a scroll bar, " +
                      (view.kind != WindowKind::ScrollBar
                           ? std::string("found ") + kindName(view.kind)
                           : foundFrom(w, 0)));
    }
    const auto arrow = w[2].is("up") ? cells::ScrollArrow::Up : cells::ScrollArrow::Down;
    ui::click(target->control, pointOf(cells::pointOfScrollArrow(view.rect, arrow)));
    return true;
}

constexpr Verb actionTable[] = {
    {"key", key},          {"answer", answer},    {"sysmenu", menuCommand},
    {"menu", menuCommand}, {"click", click},      {"type", type},
    {"select", pickLine},  {"select+", pickLine}, {"select-to", pickLine},
    {"open", pickLine},    {"combo", combo},      {"scroll", scroll},
};

} // namespace

std::span<const Verb> actions() {
    return actionTable;
}

} // namespace desktops::script
