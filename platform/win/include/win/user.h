// USER: windows, messages, dialogs and their controls, menus, hooks,
// message boxes, beeps, cursors, help and the clipboard.
//
// Windows have small 16-bit handles, so the Win16 packing of messages works
// unchanged: WM_COMMAND carries the control ID in wParam and
// MAKELONG(control window, notification) in lParam. Rectangles of dialogs
// and controls are in dialog units (4 to an average character across,
// 8 down), relative to the parent's client area.
#pragma once

#include "win/export.h"
#include "win/types.h"

struct RECT {
    INT left;
    INT top;
    INT right;
    INT bottom;
};
struct POINT {
    INT x;
    INT y;
};

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using HOOKPROC = LRESULT (*)(INT code, WPARAM wParam, LPARAM lParam);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// ---- Window styles -----------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD DS_MODALFRAME = 0x0080;

// Buttons
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD BS_LEFTTEXT = 0x20; // check box: the text left of the box

// Static controls
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKFRAME = 0x7; // a frame line, or a rectangle outline
constexpr DWORD SS_TYPEMASK = 0xF;
constexpr DWORD SS_NOPREFIX = 0x80;

// Edit controls
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_MULTILINE = 0x4;
constexpr DWORD ES_AUTOVSCROLL = 0x40;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_NOHIDESEL = 0x100;

// List boxes
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD LBS_EXTENDEDSEL = 0x800;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000; // the scroll bar is always shown
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// Combo boxes
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_TYPEMASK = 0x3;
constexpr DWORD CBS_AUTOHSCROLL = 0x40;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;

// Scroll bars
constexpr DWORD SBS_VERT = 0x1;

// ---- Messages ------------------------------------------------------------------
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_USER = 0x0400;

// WM_CTLCOLOR: HIWORD(lParam) names the kind of control being painted.
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;

// Modifier bits of lParam's high word in WM_LBUTTONDOWN (wParam).
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// WM_GETDLGCODE answers
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Virtual keys
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F10 = 0x79;

// Whether a key is held: the high bit of the result is set while it is down.
QVWIN_EXPORT INT GetKeyState(INT virtualKey);

// ---- Buttons -----------------------------------------------------------------
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr WORD BN_CLICKED = 0;

// ---- Edit controls ---------------------------------------------------------------
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
constexpr UINT EM_LINESCROLL = WM_USER + 6;
constexpr UINT EM_GETLINECOUNT = WM_USER + 10;
constexpr UINT EM_REPLACESEL = WM_USER + 18;
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr UINT EM_FMTLINES = WM_USER + 24;
constexpr UINT EM_GETFIRSTVISIBLELINE = WM_USER + 30;
constexpr WORD EN_CHANGE = 0x0300;

// ---- List boxes ------------------------------------------------------------------
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETSEL = WM_USER + 6;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETSEL = WM_USER + 8;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
constexpr UINT LB_GETTOPINDEX = WM_USER + 15;
constexpr UINT LB_FINDSTRING = WM_USER + 16;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
constexpr UINT LB_GETSELITEMS = WM_USER + 18;
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr UINT LB_GETITEMDATA = WM_USER + 26;
constexpr UINT LB_SETITEMDATA = WM_USER + 27;
constexpr UINT LB_SETCARETINDEX = WM_USER + 32;
constexpr UINT LB_GETCARETINDEX = WM_USER + 33;
constexpr UINT LB_FINDSTRINGEXACT = WM_USER + 35;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;

// ---- Combo boxes -----------------------------------------------------------------
constexpr UINT CB_GETEDITSEL = WM_USER + 0;
constexpr UINT CB_LIMITTEXT = WM_USER + 1;
constexpr UINT CB_SETEDITSEL = WM_USER + 2;
constexpr UINT CB_ADDSTRING = WM_USER + 3;
constexpr UINT CB_DELETESTRING = WM_USER + 4;
constexpr UINT CB_GETCOUNT = WM_USER + 6;
constexpr UINT CB_GETCURSEL = WM_USER + 7;
constexpr UINT CB_GETLBTEXT = WM_USER + 8;
constexpr UINT CB_GETLBTEXTLEN = WM_USER + 9;
constexpr UINT CB_INSERTSTRING = WM_USER + 10;
constexpr UINT CB_RESETCONTENT = WM_USER + 11;
constexpr UINT CB_FINDSTRING = WM_USER + 12;
constexpr UINT CB_SELECTSTRING = WM_USER + 13;
constexpr UINT CB_SETCURSEL = WM_USER + 14;
constexpr UINT CB_SHOWDROPDOWN = WM_USER + 15;
constexpr UINT CB_GETITEMDATA = WM_USER + 16;
constexpr UINT CB_SETITEMDATA = WM_USER + 17;
constexpr UINT CB_GETDROPPEDSTATE = WM_USER + 23;
constexpr UINT CB_FINDSTRINGEXACT = WM_USER + 24;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_DROPDOWN = 7;

// ---- Scroll bars ----------------------------------------------------------------
constexpr WPARAM SB_LINEUP = 0;
constexpr WPARAM SB_LINEDOWN = 1;
constexpr WPARAM SB_ENDSCROLL = 8;

// ---- Windows ---------------------------------------------------------------------
constexpr INT GWL_WNDPROC = -4;
constexpr INT GWL_STYLE = -16;
constexpr INT GWL_ID = -12;

constexpr INT SW_HIDE = 0;
constexpr INT SW_SHOW = 5;

// Registered classes: the controls are "BUTTON", "EDIT", "STATIC",
// "LISTBOX", "COMBOBOX" and "SCROLLBAR"; dialogs are of class "#32770".
QVWIN_EXPORT HWND CreateWindow(LPCSTR className, LPCSTR text, DWORD style, INT x, INT y, INT width,
                               INT height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                               LPVOID createParam);
QVWIN_EXPORT BOOL DestroyWindow(HWND window);
QVWIN_EXPORT BOOL IsWindow(HWND window);

QVWIN_EXPORT LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QVWIN_EXPORT BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
QVWIN_EXPORT LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                    LPARAM lParam);
QVWIN_EXPORT LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// GWL_WNDPROC: the window procedure, as a LONG-sized value of the host's
// pointer width (LPARAM); GWL_STYLE and GWL_ID.
QVWIN_EXPORT LPARAM GetWindowLong(HWND window, INT index);
QVWIN_EXPORT LPARAM SetWindowLong(HWND window, INT index, LPARAM value);

QVWIN_EXPORT INT GetWindowText(HWND window, LPSTR buffer, INT size);
QVWIN_EXPORT BOOL SetWindowText(HWND window, LPCSTR text);
QVWIN_EXPORT INT GetWindowTextLength(HWND window);
QVWIN_EXPORT HWND GetParent(HWND window);
QVWIN_EXPORT INT GetDlgCtrlID(HWND window);
QVWIN_EXPORT BOOL EnableWindow(HWND window, BOOL enable); // returns whether it was disabled
QVWIN_EXPORT BOOL IsWindowEnabled(HWND window);
QVWIN_EXPORT BOOL ShowWindow(HWND window, INT command); // returns whether it was visible
QVWIN_EXPORT BOOL IsWindowVisible(HWND window);
QVWIN_EXPORT HWND SetFocus(HWND window); // returns the window that had the focus
QVWIN_EXPORT HWND GetFocus();
QVWIN_EXPORT HWND GetActiveWindow();

// ---- Dialogs --------------------------------------------------------------------
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

QVWIN_EXPORT INT DialogBox(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC procedure);
QVWIN_EXPORT INT DialogBoxParam(HINSTANCE module, LPCSTR templateName, HWND owner,
                                DLGPROC procedure, LPARAM initParam);
QVWIN_EXPORT void EndDialog(HWND dialog, INT result);
QVWIN_EXPORT LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

QVWIN_EXPORT HWND GetDlgItem(HWND dialog, INT id);
QVWIN_EXPORT INT GetDlgItemText(HWND dialog, INT id, LPSTR buffer, INT size);
QVWIN_EXPORT void SetDlgItemText(HWND dialog, INT id, LPCSTR text);
QVWIN_EXPORT LRESULT SendDlgItemMessage(HWND dialog, INT id, UINT message, WPARAM wParam,
                                        LPARAM lParam);
QVWIN_EXPORT void CheckDlgButton(HWND dialog, INT id, UINT check);
QVWIN_EXPORT UINT IsDlgButtonChecked(HWND dialog, INT id);
QVWIN_EXPORT HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

// ---- Menus -------------------------------------------------------------------------
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100; // the menu bar opened for the keyboard

// The window's copy of the system menu; revert TRUE restores the standard
// one (Move and Close) and returns 0.
QVWIN_EXPORT HMENU GetSystemMenu(HWND window, BOOL revert);
QVWIN_EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
QVWIN_EXPORT HMENU GetMenu(HWND window);

// ---- Hooks ---------------------------------------------------------------------------
constexpr INT WH_MSGFILTER = -1;
constexpr INT MSGF_DIALOGBOX = 0;
constexpr INT MSGF_MESSAGEBOX = 1;
constexpr INT MSGF_MENU = 2;
constexpr INT MSGF_MOVE = 3; // a window moved from the keyboard (SC_MOVE)

// Installs a filter at the head of the chain; returns the filter that was
// the head before (null when none), which the new filter passes messages on
// to through DefHookProc. A filter returning nonzero keeps the message from
// being processed.
QVWIN_EXPORT HOOKPROC SetWindowsHook(INT hookType, HOOKPROC procedure);
QVWIN_EXPORT BOOL UnhookWindowsHook(INT hookType, HOOKPROC procedure);
QVWIN_EXPORT LRESULT DefHookProc(INT code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);

// ---- Message boxes ----------------------------------------------------------------
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON2 = 0x0100;

constexpr INT IDOK = 1;
constexpr INT IDCANCEL = 2;
constexpr INT IDYES = 6;
constexpr INT IDNO = 7;

// caption null: "Error".
QVWIN_EXPORT INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
QVWIN_EXPORT void MessageBeep(UINT type);

// ---- Cursors -------------------------------------------------------------------------
LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);

// module 0 with IDC_ARROW or IDC_WAIT gives the system's cursors.
QVWIN_EXPORT HCURSOR LoadCursor(HINSTANCE module, LPCSTR name);
QVWIN_EXPORT HCURSOR SetCursor(HCURSOR cursor); // returns the previous cursor

// ---- Help ------------------------------------------------------------------------------
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_INDEX = 0x0003;

QVWIN_EXPORT BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);
