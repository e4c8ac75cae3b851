// Menus: a window's menu bar (from a menu template of its module) and its
// system menu (Move and Close, then what the program appends). Picking a
// command runs the menu loop for that pick: the pick passes the message
// filter with MSGF_MENU and then becomes WM_SYSCOMMAND (system menu) or
// WM_COMMAND with lParam 0 (menu bar), posted to the window. A grayed item
// or a command the menu does not hold picks nothing.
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

Menu* findMenu(HMENU menu) {
    auto found = table().menus.find(menu);
    return found != table().menus.end() ? &found->second : nullptr;
}

void fillStandardSystemMenu(Menu& menu) {
    menu.items = {{static_cast<UINT>(SC_MOVE), "&Move", true}, {static_cast<UINT>(SC_CLOSE), "&Close", true}};
}

} // namespace

void attachMenus(Window& window, LPCSTR menuName) {
    if ((window.style & WS_SYSMENU) != 0) {
        window.systemMenu = newMenu();
        fillStandardSystemMenu(*findMenu(window.systemMenu));
    }
    if (menuName == nullptr) {
        return;
    }
    const auto* found = static_cast<const MenuTemplate*>(FindModuleResource(window.instance, RT_MENU, menuName));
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

void destroyWindowMenus(Window& window) {
    table().menus.erase(window.menu);
    table().menus.erase(window.systemMenu);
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
        if (item.id == message.wParam && !item.text.empty() && item.enabled) {
            if (system) {
                PostMessage(message.hwnd, WM_SYSCOMMAND, message.wParam, 0);
            } else {
                PostMessage(message.hwnd, WM_COMMAND, message.wParam, 0);
            }
            break;
        }
    }
    return true;
}

std::vector<platform::ui::MenuItemView> menuItems(HMENU menu) {
    Menu* found = findMenu(menu);
    return found != nullptr ? found->items : std::vector<platform::ui::MenuItemView>{};
}

void resetMenus() { table().menus.clear(); }

} // namespace user

HMENU GetSystemMenu(HWND handle, BOOL revert) {
    user::Window* window = user::findWindow(handle);
    if (window == nullptr || window->systemMenu == 0) {
        return 0;
    }
    if (revert != FALSE) {
        user::fillStandardSystemMenu(*user::findMenu(window->systemMenu));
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
