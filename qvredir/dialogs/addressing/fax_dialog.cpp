// FNFAXDLG: hands each message of the addressing dialog to its handler
// (fax_dialog_parts.h), and answers the colours, the system menu, the help
// request and the dialog's end itself.
#include "dialogs/addressing/fax_dialog.h"

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/fax_dialog_parts.h"
#include "dialogs/addressing/help_filter.h"
#include "dialogs/addressing/library_dialogs.h"
#include "win/gdi_colors.h"
#include "win/user.h"

namespace {

constexpr COLORREF LightGray = RGB(200, 200, 200);

// The whole dialog, its fields and its list are painted light gray.
BOOL PaintLightGray(WPARAM context, WORD kind) {
    if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX || kind == CTLCOLOR_STATIC) {
        SetBkColor(static_cast<HDC>(context), LightGray);
    }
    return static_cast<BOOL>(GetStockObject(LTGRAY_BRUSH));
}

bool IsRecipientField(INT id) {
    switch (id) {
    case IDC_FIRST_NAME:
    case IDC_LAST_NAME:
    case IDC_COMPANY:
    case IDC_FAX_NUMBER:
    case IDC_FAX_COUNTRY:
    case IDC_FAX_AREA:
        return true;
    default:
        return false;
    }
}

BOOL OnCommand(HWND dialog, INT id, WORD notification) {
    if (IsRecipientField(id)) {
        if (notification == EN_CHANGE) {
            OnRecipientTyped(dialog);
        }
        return TRUE;
    }
    switch (id) {
    case IDC_DESTINATIONS:
        if (notification == LBN_SELCHANGE) {
            OnDestinationSelectionChange(dialog);
        }
        return TRUE;
    case IDC_PHONEBOOK_KIND:
        if (notification == CBN_SELCHANGE) {
            OnPhoneBookKindChange(dialog);
        }
        return TRUE;
    case IDC_EDIT:
        OnEditOrUpdate(dialog);
        return TRUE;
    case IDC_ADD:
        OnAddEntry(dialog);
        return TRUE;
    case IDC_GROUPS:
        OnGroups(dialog);
        return TRUE;
    case IDC_OPEN:
        OnOpenPhoneBook(dialog);
        return TRUE;
    case IDC_EDIT_COVER:
        RunLibraryDialog(dialog, "CoverDlg", "fnCoverDlg");
        return TRUE;
    case IDC_SCHEDULE:
        RunLibraryDialog(dialog, "ScheduleDlg", "fnScheduleDlg");
        return TRUE;
    case IDOK:
        OnFaxDocument(dialog);
        return TRUE;
    case IDCANCEL:
    case IDC_PRINT_DOCUMENT:
        EndWithoutFax(dialog, id);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL OnSystemCommand(HWND dialog, WPARAM command) {
    switch (command) {
    case IDM_PREFERENCES:
        OpenPreferences(dialog);
        return TRUE;
    case IDM_ABOUT:
        RunLibraryDialog(dialog, "AboutDlg", "fnAboutDlg");
        return TRUE;
    case IDM_HELP:
        // The contents open, and the command goes on to the default
        // handling as well.
        ShowHelpIndex(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void OpenPreferences(HWND dialog) {
    RunLibraryDialog(dialog, "PreferencesDlg", "fnPreferencesDlg");
}

BOOL FNFAXDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitFaxDialog(dialog);
        return FALSE; // the focus is set
    case WM_CTLCOLOR:
        return PaintLightGray(wParam, HIWORD(static_cast<DWORD>(lParam)));
    case WM_COMMAND:
        return OnCommand(dialog, static_cast<INT>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    case WM_SYSCOMMAND:
        return OnSystemCommand(dialog, wParam);
    case WM_FAXDLG_HELP:
        ShowContextHelp(dialog);
        return TRUE;
    case WM_DESTROY:
        RemoveHelpFilter();
        return FALSE;
    default:
        return FALSE;
    }
}
