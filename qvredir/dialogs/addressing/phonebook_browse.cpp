// Choosing a phonebook file; see phonebook_browse.h.
#include "dialogs/addressing/phonebook_browse.h"

#include <cstring>

#include "handoff/shared_state.h"
#include "phonebook/current_path.h"
#include "qvredir/string_ids.h"
#include "win/commdlg.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr INT FilterSize = 128;
constexpr INT FileTitleSize = 128;

} // namespace

BOOL BrowsePhoneBook(HWND owner) {
    char initialDirectory[PhoneBookDirectorySize];
    PhoneBookDirectoryToBrowse(Shared.SettingsSection, Shared.SettingsFile, initialDirectory);
    Shared.ScratchText[0] = '\0';

    // The string's last character separates the filter's parts, so that
    // the string table can hold the terminators the dialog wants.
    char filter[FilterSize] = "";
    const INT length =
        LoadString(Shared.LibraryInstance, IDS_PHONEBOOK_FILTER, filter, sizeof filter);
    if (length == 0) {
        return FALSE;
    }
    const char separator = filter[length - 1];
    for (INT i = 0; i < length; ++i) {
        if (filter[i] == separator) {
            filter[i] = '\0';
        }
    }

    char fileTitle[FileTitleSize] = "";
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = Shared.ScratchText;
    request.nMaxFile = sizeof Shared.ScratchText;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = sizeof fileTitle;
    request.lpstrInitialDir = initialDirectory;
    request.lpstrDefExt = "PBF";
    request.Flags = OFN_HIDEREADONLY;
    const BOOL chosen = GetOpenFileName(&request);
    if (!chosen) {
        // A refused dialog may leave the size it wanted in the buffer.
        Shared.ScratchText[0] = '\0';
    }
    return chosen;
}

UINT FILEOPENHOOKPROC(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        return 1;
    }
    if (message == WM_COMMAND && wParam == IDC_FILE_LIST) {
        MessageBeep(0);
        return 1;
    }
    return 0;
}
