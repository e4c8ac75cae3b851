// GetOpenFileName: the Open dialog over the DOS namespace.
//
// The dialog shows the current directory (1088), its files matching the
// chosen type (1120) and its subdirectories with ".." (1121, as "[name]"),
// the file types of the filter (1136), the mapped drives (1137), the file
// name field (1152) and, unless hidden, the read-only box (1040). Picking
// a file in the list puts its name in the field; a double click on a
// directory, or OK while the directory list has the focus, opens it;
// otherwise OK takes the field: a pattern becomes the file type shown, a
// directory is opened, a file (with the default extension when it has
// none) ends the dialog with its full path. Names are shown and returned
// in lower case, as DOS names are. A hook procedure, when given, sees
// every message first and keeps those it answers nonzero.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "../dialog_state.h"
#include "dos_paths.h"
#include "platform/dos_namespace.h"
#include "win/commdlg.h"

namespace {

using namespace commdlg;

struct OpenState {
    OPENFILENAME* request;
    std::string directory; // "c:\windows" or "c:\"
    std::string pattern;   // "*.pbf;*.idx"
    std::vector<std::pair<std::string, std::string>> filters;
};

std::map<HWND, OpenState>& openDialogs() {
    static std::map<HWND, OpenState> states;
    return states;
}

void addString(HWND dialog, INT id, UINT message, const std::string& text) {
    SendDlgItemMessage(dialog, id, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void refresh(HWND dialog, OpenState& state) {
    std::vector<std::string> files;
    std::vector<std::string> subdirectories;
    listDirectory(state.directory, files, subdirectories);
    SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_RESETCONTENT, 0, 0);
    for (const std::string& file : files) {
        if (matches(state.pattern, file)) {
            addString(dialog, IDC_FILE_LIST, LB_ADDSTRING, file);
        }
    }
    SendDlgItemMessage(dialog, IDC_DIRECTORY_LIST, LB_RESETCONTENT, 0, 0);
    if (state.directory.size() > 3) {
        addString(dialog, IDC_DIRECTORY_LIST, LB_ADDSTRING, "[..]");
    }
    for (const std::string& subdirectory : subdirectories) {
        addString(dialog, IDC_DIRECTORY_LIST, LB_ADDSTRING, "[" + subdirectory + "]");
    }
    SetDlgItemText(dialog, IDC_FILE_DIRECTORY, state.directory.c_str());
    const std::string drive = state.directory.substr(0, 2);
    SendDlgItemMessage(dialog, IDC_DRIVES, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(drive.c_str()));
}

void changeDirectory(HWND dialog, OpenState& state, const std::string& directory) {
    state.directory = directory;
    SetDlgItemText(dialog, IDC_FILE_NAME, lower(state.pattern).c_str());
    refresh(dialog, state);
}

// Opens the directory selected in the directory list ("[name]"); false
// when none is selected.
bool openChosenDirectory(HWND dialog, OpenState& state) {
    const LRESULT at = SendDlgItemMessage(dialog, IDC_DIRECTORY_LIST, LB_GETCURSEL, 0, 0);
    char entry[260];
    if (at == LB_ERR ||
        SendDlgItemMessage(dialog, IDC_DIRECTORY_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0) >=
            static_cast<LRESULT>(sizeof entry)) {
        return false;
    }
    SendDlgItemMessage(dialog, IDC_DIRECTORY_LIST, LB_GETTEXT, static_cast<WPARAM>(at),
                       reinterpret_cast<LPARAM>(entry));
    const std::string shown = entry;
    if (shown.size() < 2) {
        return false;
    }
    changeDirectory(dialog, state, resolve(state.directory, shown.substr(1, shown.size() - 2)));
    return true;
}

// The chosen file goes into the caller's buffers, with the file type shown;
// false when it does not fit.
bool deliver(HWND dialog, OpenState& state, const std::string& path) {
    OPENFILENAME& r = *state.request;
    if (r.lpstrFile == nullptr || path.size() + 1 > r.nMaxFile) {
        if (r.lpstrFile != nullptr && r.nMaxFile >= 2) {
            const auto needed = static_cast<WORD>(path.size() + 1);
            std::memcpy(r.lpstrFile, &needed, 2);
        }
        return false;
    }
    std::memcpy(r.lpstrFile, path.c_str(), path.size() + 1);
    const std::size_t slash = path.rfind('\\');
    const std::string name = path.substr(slash + 1);
    if (r.lpstrFileTitle != nullptr && name.size() + 1 <= r.nMaxFileTitle) {
        std::memcpy(r.lpstrFileTitle, name.c_str(), name.size() + 1);
    }
    r.nFileOffset = static_cast<UINT>(slash + 1);
    const std::size_t dot = name.rfind('.');
    r.nFileExtension = static_cast<UINT>(dot == std::string::npos ? path.size() : slash + 2 + dot);
    const LRESULT type = SendDlgItemMessage(dialog, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0);
    if (type != CB_ERR) {
        r.nFilterIndex = static_cast<DWORD>(type + 1); // the file type shown at the end
    }
    return true;
}

void reportMissing(HWND dialog, const std::string& path, const char* what) {
    const std::string text = path + "\n" + what;
    MessageBox(dialog, text.c_str(), "Open", MB_OK | MB_ICONEXCLAMATION);
}

void takeFileName(HWND dialog, OpenState& state) {
    char typed[260];
    GetDlgItemText(dialog, IDC_FILE_NAME, typed, sizeof typed);
    std::string name = typed;
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) {
        return;
    }
    if (hasWildcard(name)) {
        state.pattern = lower(name);
        refresh(dialog, state);
        return;
    }
    std::string path = resolve(state.directory, name);
    if (path.empty()) {
        reportMissing(dialog, name, "The drive is not available.");
        return;
    }
    if (isDirectory(path)) {
        changeDirectory(dialog, state, path);
        return;
    }
    const OPENFILENAME& r = *state.request;
    const std::string last = path.substr(path.rfind('\\') + 1);
    if (last.find('.') == std::string::npos && r.lpstrDefExt != nullptr && *r.lpstrDefExt != '\0') {
        path += "." + lower(r.lpstrDefExt);
    }
    const std::string parent = path.substr(0, std::max<std::size_t>(path.rfind('\\'), 3));
    if ((r.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0 && !isDirectory(parent)) {
        reportMissing(dialog, path,
                      "Path does not exist.\nPlease verify the correct path was given.");
        return;
    }
    if ((r.Flags & OFN_FILEMUSTEXIST) != 0 && !isFile(path)) {
        reportMissing(dialog, path,
                      "File not found.\nPlease verify the correct filename was given.");
        return;
    }
    if (SendDlgItemMessage(dialog, IDC_FILE_READONLY, BM_GETCHECK, 0, 0) != 0) {
        state.request->Flags |= OFN_READONLY;
    } else {
        state.request->Flags &= ~OFN_READONLY;
    }
    EndDialog(dialog, deliver(dialog, state, path) ? IDOK : -1);
}

void initialise(HWND dialog, OPENFILENAME* request) {
    OpenState state{request, "", "*.*", {}};
    for (LPCSTR p = request->lpstrFilter; p != nullptr && *p != '\0';) {
        const std::string description = p;
        p += description.size() + 1;
        const std::string pattern = p;
        p += pattern.size() + 1;
        state.filters.emplace_back(description, pattern);
        addString(dialog, IDC_FILE_TYPES, CB_ADDSTRING, description);
        if (pattern.empty()) {
            break;
        }
    }
    const std::size_t chosen = request->nFilterIndex > 0 ? request->nFilterIndex - 1 : 0;
    if (chosen < state.filters.size()) {
        state.pattern = lower(state.filters[chosen].second);
        SendDlgItemMessage(dialog, IDC_FILE_TYPES, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (platform::driveRoot(letter)) {
            addString(dialog, IDC_DRIVES, CB_ADDSTRING,
                      std::string(1, static_cast<char>(std::tolower(letter))) + ":");
        }
    }
    std::string start =
        request->lpstrInitialDir != nullptr ? resolve("c:\\", request->lpstrInitialDir) : "";
    if (start.empty() || !isDirectory(start)) {
        start = "c:\\";
    }
    state.directory = start;
    if ((request->Flags & OFN_HIDEREADONLY) != 0) {
        ShowWindow(GetDlgItem(dialog, IDC_FILE_READONLY), SW_HIDE);
    }
    CheckDlgButton(dialog, IDC_FILE_READONLY, (request->Flags & OFN_READONLY) != 0 ? 1 : 0);
    OpenState& kept = openDialogs()[dialog] = state;
    const bool givenName = request->lpstrFile != nullptr && request->lpstrFile[0] != '\0';
    SetDlgItemText(dialog, IDC_FILE_NAME, givenName ? request->lpstrFile : kept.pattern.c_str());
    refresh(dialog, kept);
}

BOOL openProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* request = reinterpret_cast<OPENFILENAME*>(lParam);
        initialise(dialog, request);
        if ((request->Flags & OFN_ENABLEHOOK) != 0 && request->lpfnHook != nullptr) {
            return static_cast<BOOL>(request->lpfnHook(dialog, message, wParam, lParam));
        }
        return TRUE;
    }
    auto found = openDialogs().find(dialog);
    if (found == openDialogs().end()) {
        return FALSE;
    }
    OpenState& state = found->second;
    const OPENFILENAME& r = *state.request;
    const bool hooked = (r.Flags & OFN_ENABLEHOOK) != 0 && r.lpfnHook != nullptr &&
                        r.lpfnHook(dialog, message, wParam, lParam) != 0;
    if (message == WM_DESTROY) { // whatever the hook answered, the dialog goes
        openDialogs().erase(found);
        return hooked ? TRUE : FALSE;
    }
    if (hooked) {
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    const WORD code = HIWORD(static_cast<DWORD>(lParam));
    switch (wParam) {
    case IDOK:
        // OK (or Enter) in the directory list opens the directory chosen
        // there; anywhere else it takes the file name field.
        if (GetFocus() != GetDlgItem(dialog, IDC_DIRECTORY_LIST) ||
            !openChosenDirectory(dialog, state)) {
            takeFileName(dialog, state);
        }
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case IDC_FILE_LIST: {
        char name[260];
        const LRESULT at = SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_GETCURSEL, 0, 0);
        if (at != LB_ERR && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            SendDlgItemMessage(dialog, IDC_FILE_LIST, LB_GETTEXT, static_cast<WPARAM>(at),
                               reinterpret_cast<LPARAM>(name));
            SetDlgItemText(dialog, IDC_FILE_NAME, name);
            if (code == LBN_DBLCLK) {
                takeFileName(dialog, state);
            }
        }
        return TRUE;
    }
    case IDC_DIRECTORY_LIST:
        if (code == LBN_DBLCLK) {
            openChosenDirectory(dialog, state);
        }
        return TRUE;
    case IDC_FILE_TYPES:
        if (code == CBN_SELCHANGE) {
            const LRESULT at = SendDlgItemMessage(dialog, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0);
            if (at >= 0 && static_cast<std::size_t>(at) < state.filters.size()) {
                state.pattern = lower(state.filters[static_cast<std::size_t>(at)].second);
                SetDlgItemText(dialog, IDC_FILE_NAME, state.pattern.c_str());
                refresh(dialog, state);
            }
        }
        return TRUE;
    case IDC_DRIVES:
        if (code == CBN_SELCHANGE) {
            char drive[8];
            GetDlgItemText(dialog, IDC_DRIVES, drive, sizeof drive);
            changeDirectory(dialog, state, resolve(state.directory, std::string(drive)));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

const DialogItemTemplate openItems[] = {
    {"STATIC", "File &Name:", -1, SS_LEFT, 4, 4, 92, 8},
    {"EDIT", "", IDC_FILE_NAME, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 4, 12, 92, 8},
    {"LISTBOX", "", IDC_FILE_LIST, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 4,
     24, 92, 64},
    {"STATIC", "&Directories:", -1, SS_LEFT, 104, 4, 92, 8},
    {"STATIC", "", IDC_FILE_DIRECTORY, SS_LEFT | SS_NOPREFIX, 104, 12, 92, 8},
    {"LISTBOX", "", IDC_DIRECTORY_LIST, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     104, 24, 92, 64},
    {"STATIC", "List Files of &Type:", -1, SS_LEFT, 4, 92, 92, 8},
    {"COMBOBOX", "", IDC_FILE_TYPES, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 100, 92, 40},
    {"STATIC", "Dri&ves:", -1, SS_LEFT, 104, 92, 92, 8},
    {"COMBOBOX", "", IDC_DRIVES, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 104, 100,
     92, 40},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 204, 4, 48, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 204, 22, 48, 14},
    {"BUTTON", "&Read Only", IDC_FILE_READONLY, BS_AUTOCHECKBOX | WS_TABSTOP, 204, 64, 48, 8},
};

} // namespace

BOOL GetOpenFileName(OPENFILENAME* request) {
    if (request == nullptr) {
        return FALSE;
    }
    const DialogTemplate openTemplate{
        .name = nullptr,
        .caption = request->lpstrTitle != nullptr ? request->lpstrTitle : "Open",
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        .x = 0,
        .y = 0,
        .width = 256,
        .height = 120,
        .fontSize = 8,
        .font = "Helv",
        .menu = nullptr,
        .items = openItems,
        .itemCount = std::size(openItems),
    };
    const INT result = user::runDialog(openTemplate, 0, request->hwndOwner, openProcedure,
                                       reinterpret_cast<LPARAM>(request));
    return result == IDOK ? TRUE : FALSE;
}
