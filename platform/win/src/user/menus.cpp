// Menus: a window's menu bar (from a menu template of its module) and its
// system menu (Move and Close, then what the program appends; Move grayed
// while the window has no room to move, see window_move.cpp).
//
// A command is picked in the menu's own loop, whose messages pass the
// message filter with MSGF_MENU: either at once (a desktop's pick: the
// Enter that picks it is the loop's message), or from a menu opened for the
// keyboard: the system menu (Alt+Space), where Up and Down move the
// highlight, or the menu bar (Alt alone or F10), where Left and Right do.
// There Enter or an item's "&" letter picks, Esc, Alt, F10 or a click
// closes it, and every other key is only filtered. A picked command is posted to the window as
// WM_SYSCOMMAND (system menu) or WM_COMMAND with lParam 0 (menu bar). A grayed item or a command
// the menu does not hold picks nothing.
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "user_internal.h"
#include "win/kernel.h"
#include "win/module.h"

namespace user {
namespace {

struct Menu {
    std::vector<platform::ui::MenuItemView> items;
};

struct MenuTable {
    std::map<HMENU, Menu> menus;
    HMENU next = 0x0A00;
};

MenuTable& table() {
    static MenuTable instance;
    return instance;
}

HMENU newMenu() {
    MenuTable& t = table();
    while (t.menus.count(t.next) != 0 || t.next == 0) {
        ++t.next;
    }
    const HMENU made = t.next++;
    t.menus[made] = Menu{};
    return made;
}

struct OpenMenu {
    HWND window = 0;
    HMENU menu = 0;
    bool system = false;
    std::size_t highlighted = 0;
};
OpenMenu openMenu;

Menu* findMenu(HMENU menu) {
    auto found = table().menus.find(menu);
    return found != table().menus.end() ? &found->second : nullptr;
}

void fillStandardSystemMenu(Menu& menu) {
    menu.items = {{static_cast<UINT>(SC_MOVE), "&Move", true},
                  {static_cast<UINT>(SC_CLOSE), "&Close", true}};
}

void postCommand(HWND window, bool system, UINT id) {
    PostMessage(window, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

bool selectable(const platform::ui::MenuItemView& item) {
    return !item.text.empty() && item.enabled;
}

void moveHighlight(Menu& menu, int step) {
    const std::size_t count = menu.items.size();
    for (std::size_t tries = 0; tries < count; ++tries) {
        openMenu.highlighted =
            (openMenu.highlighted + count + static_cast<std::size_t>(step)) % count;
        if (selectable(menu.items[openMenu.highlighted])) {
            return;
        }
    }
}

void pickAndClose(const platform::ui::MenuItemView& item) {
    const OpenMenu picked = openMenu;
    openMenu = OpenMenu{};
    postCommand(picked.window, picked.system, item.id);
}

} // namespace

namespace {

void attachMenuBar(Window& window, LPCSTR menuName) {
    const auto* found = menuName != nullptr ? static_cast<const MenuTemplate*>(FindModuleResource(
                                                  window.instance, RT_MENU, menuName))
                                            : nullptr;
    if (found == nullptr) {
        return;
    }
    window.menu = newMenu();
    Menu& menu = *findMenu(window.menu);
    for (std::size_t i = 0; i < found->itemCount; ++i) {
        const MenuItemTemplate& item = found->items[i];
        menu.items.push_back({item.id, item.text != nullptr ? item.text : "", true});
    }
}

} // namespace

void attachMenus(Window& window, LPCSTR menuName) {
    attachMenuBar(window, menuName);
    if ((window.style & WS_SYSMENU) != 0) {
        window.systemMenu = newMenu();
        fillStandardSystemMenu(*findMenu(window.systemMenu));
        refreshMoveCommand(window);
    }
}

void refreshMoveCommand(Window& window) {
    Menu* menu = findMenu(window.systemMenu);
    if (menu == nullptr) {
        return;
    }
    for (auto& item : menu->items) {
        if (item.id == SC_MOVE) {
            item.enabled = canMove(window);
        }
    }
}

void destroyWindowMenus(Window& window) {
    table().menus.erase(window.menu);
    table().menus.erase(window.systemMenu);
}

namespace {

bool openForKeyboard(HWND handle, bool system) {
    Window* window = findWindow(handle);
    const HMENU shown = window == nullptr ? 0 : system ? window->systemMenu : window->menu;
    Menu* menu = findMenu(shown);
    if (menu == nullptr || menu->items.empty()) {
        return false;
    }
    openMenu = OpenMenu{handle, shown, system, menu->items.size() - 1};
    moveHighlight(*menu, 1);
    return true;
}

// What a key does in the open menu: the system menu drops down, so Up and
// Down move in it; the menu bar is one line, so Left and Right do.
void menuKey(Menu& menu, WPARAM key) {
    const WPARAM back = openMenu.system ? VK_UP : VK_LEFT;
    const WPARAM forward = openMenu.system ? VK_DOWN : VK_RIGHT;
    if (key == back) {
        moveHighlight(menu, -1);
    } else if (key == forward) {
        moveHighlight(menu, 1);
    } else if (key == VK_ESCAPE || key == VK_MENU || key == VK_F10) {
        openMenu = OpenMenu{};
    } else if (key == VK_RETURN && selectable(menu.items[openMenu.highlighted])) {
        pickAndClose(menu.items[openMenu.highlighted]);
    }
}

} // namespace

bool openSystemMenu(HWND handle) {
    return openForKeyboard(handle, true);
}

bool openMenuBar(HWND handle) {
    return openForKeyboard(handle, false);
}

bool menuLoopTakes(MSG& message) {
    if (openMenu.window == 0) {
        return false;
    }
    Menu* menu = findMenu(openMenu.menu);
    if (menu == nullptr || findWindow(openMenu.window) == nullptr) {
        openMenu = OpenMenu{};
        return false;
    }
    switch (meetLoopInput(MSGF_MENU, message)) {
    case LoopInput::Other:
        return false;
    case LoopInput::Click:
        openMenu = OpenMenu{};
        return true;
    case LoopInput::Filtered:
        return true;
    case LoopInput::Key:
        menuKey(*menu, message.wParam);
        return true;
    case LoopInput::Character:
        break;
    }
    const char typed = static_cast<char>(std::tolower(static_cast<unsigned char>(message.wParam)));
    for (const auto& item : menu->items) {
        if (selectable(item) && mnemonicOf(item.text) == typed) {
            pickAndClose(item);
            break;
        }
    }
    return true;
}

bool menuOpen() {
    return openMenu.window != 0;
}

platform::ui::OpenMenuView openMenuOf(HWND window) {
    if (openMenu.window != window || window == 0) {
        return {};
    }
    return {true, openMenu.system, static_cast<INT>(openMenu.highlighted)};
}

bool runMenuPick(const MSG& message) {
    if (message.message != WM_QV_MENUPICK) {
        return false;
    }
    Window* window = findWindow(message.hwnd);
    const bool system = message.lParam != 0;
    if (window == nullptr || !window->enabled) {
        return true;
    }
    Menu* menu = findMenu(system ? window->systemMenu : window->menu);
    if (menu == nullptr) {
        return true;
    }
    // The key that picks the item is a message of the menu's own loop.
    MSG pick{message.hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    if (callMessageFilter(MSGF_MENU, pick)) {
        return true;
    }
    for (const auto& item : menu->items) {
        if (item.id == message.wParam && selectable(item)) {
            postCommand(message.hwnd, system, item.id);
            break;
        }
    }
    return true;
}

std::vector<platform::ui::MenuItemView> menuItems(HMENU menu) {
    Menu* found = findMenu(menu);
    return found != nullptr ? found->items : std::vector<platform::ui::MenuItemView>{};
}

void resetMenus() {
    table().menus.clear();
}

} // namespace user

HMENU GetSystemMenu(HWND handle, BOOL revert) {
    user::Window* window = user::findWindow(handle);
    if (window == nullptr || window->systemMenu == 0) {
        return 0;
    }
    if (revert != FALSE) {
        user::fillStandardSystemMenu(*user::findMenu(window->systemMenu));
        user::refreshMoveCommand(*window);
        return 0;
    }
    return window->systemMenu;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    user::Menu* found = user::findMenu(menu);
    if (found == nullptr) {
        return FALSE;
    }
    if ((flags & MF_SEPARATOR) != 0) {
        found->items.push_back({0, "", false});
    } else {
        found->items.push_back({id, text != nullptr ? text : "", (flags & MF_GRAYED) == 0});
    }
    return TRUE;
}

HMENU GetMenu(HWND handle) {
    user::Window* window = user::findWindow(handle);
    return window != nullptr ? window->menu : 0;
}
