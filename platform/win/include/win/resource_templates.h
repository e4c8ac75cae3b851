// The typed resources that USER reads from a module: dialog templates,
// menus and icons. A module's resource table (win/module.h) points at these
// objects; they live as long as the module that holds them.
//
// Rectangles are in dialog units. Items are listed in template order, which
// is also the tab order of the dialog.
#pragma once

#include <cstddef>

#include "win/types.h"

struct DialogItemTemplate {
    LPCSTR className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"
    LPCSTR text;      // caption; for an SS_ICON static, the icon's resource name
    INT id;           // -1 for labels and decorations
    DWORD style;      // WS_* | class style; WS_CHILD and WS_VISIBLE are implied
    INT x, y, width, height;
};

struct DialogTemplate {
    LPCSTR name; // resource name, e.g. "FAXDLG"
    LPCSTR caption;
    DWORD style; // WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, WS_THICKFRAME ...
    INT x, y, width, height;
    INT fontSize; // points, 0 when none given
    LPCSTR font;  // face name or null
    LPCSTR menu;  // menu resource name (MAKEINTRESOURCE for a number) or null
    const DialogItemTemplate* items;
    std::size_t itemCount;
};

// A menu: items directly on the bar (the dialogs use no pop-ups).
struct MenuItemTemplate {
    UINT id;
    LPCSTR text; // "&Copy"; null for a separator
};

struct MenuTemplate {
    const MenuItemTemplate* items;
    std::size_t itemCount;
};

// An icon as the character cells that show it: `rows` lines of `width`
// characters each.
struct IconImage {
    INT width;
    INT height;
    const LPCSTR* rows;
};
