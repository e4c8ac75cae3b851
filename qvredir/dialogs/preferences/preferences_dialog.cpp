// The Preferences dialog; see preferences_dialog.h.
//
// Opening shows each stored preference (with this dialog's own defaults:
// a cover page included and cover texts saved) and loads the library-wide
// ones (AutoSaveCounter, UsePersonName, HighPriority); Ok writes each one
// back. The preferred queue is written only when one is selected: a stored
// queue whose server is not attached at the moment is not in the list,
// and is kept rather than erased. So is the stored priority of a user who
// is not shown the High Priority box.
#include "dialogs/preferences/preferences_dialog.h"

#include "dialogs/preferences/fax_queue_list.h"
#include "dialogs/preferences/preferences_dialog_ids.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"

namespace {

constexpr DWORD PreferencesHelpContext = 258;
constexpr INT FaxQueueSize = 64;

void EnableQueueList(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_FAX_QUEUE),
                 IsDlgButtonChecked(dialog, IDC_FORCE_CONNECTION) == 0 ? TRUE : FALSE);
}

void OpenPreferences(HWND dialog) {
    CheckDlgButton(dialog, IDC_FORCE_CONNECTION, ReadSettingInt(SettingRedirectOff));
    EnableQueueList(dialog);
    CheckDlgButton(dialog, IDC_ALWAYS_INCLUDE_COVER,
                   ReadSettingInt(SettingDefaultCoverInPreferences));
    Shared.AutoSaveCounter = static_cast<INT>(ReadSettingInt(SettingAutoSaveInPreferences));
    CheckDlgButton(dialog, IDC_SAVE_COVERPAGES, Shared.AutoSaveCounter > 0 ? 1 : 0);
    LoadUsePersonName();
    CheckDlgButton(dialog, IDC_USE_PERSON_NAME, Shared.UsePersonName);
    if (!HighPriorityOffered()) {
        ShowWindow(GetDlgItem(dialog, IDC_HIGH_PRIORITY), SW_HIDE);
    } else {
        LoadHighPriority();
        CheckDlgButton(dialog, IDC_HIGH_PRIORITY, Shared.HighPriority);
    }
    char faxQueue[FaxQueueSize];
    ReadSettingText(SettingFaxQueue, faxQueue, sizeof faxQueue);
    HWND queueList = GetDlgItem(dialog, IDC_FAX_QUEUE);
    FillFaxQueueList(queueList);
    SelectFaxQueue(queueList, faxQueue);
    Shared.HelpContext = PreferencesHelpContext;
}

void SavePreferences(HWND dialog) {
    INT autoSave = 0;
    if (IsDlgButtonChecked(dialog, IDC_SAVE_COVERPAGES) != 0) {
        autoSave = Shared.AutoSaveCounter > 0 ? Shared.AutoSaveCounter : 1;
    }
    WriteSettingInt(SettingAutoSave, autoSave);
    WriteSettingInt(SettingDefaultCover,
                    static_cast<INT>(IsDlgButtonChecked(dialog, IDC_ALWAYS_INCLUDE_COVER)));
    WriteSettingInt(SettingRedirectOff,
                    static_cast<INT>(IsDlgButtonChecked(dialog, IDC_FORCE_CONNECTION)));
    Shared.UsePersonName = IsDlgButtonChecked(dialog, IDC_USE_PERSON_NAME);
    WriteSettingInt(SettingSendToPerson, static_cast<INT>(Shared.UsePersonName));
    // A hidden High Priority box was neither shown nor changed: the stored
    // priority stays as it is.
    if (HighPriorityOffered()) {
        Shared.HighPriority = IsDlgButtonChecked(dialog, IDC_HIGH_PRIORITY);
        WriteSettingInt(SettingDefaultPriority, static_cast<INT>(Shared.HighPriority));
    }
    const LRESULT selected = SendDlgItemMessage(dialog, IDC_FAX_QUEUE, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) {
        char faxQueue[ScratchTextSize];
        SendDlgItemMessage(dialog, IDC_FAX_QUEUE, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                           reinterpret_cast<LPARAM>(faxQueue));
        WriteSettingText(SettingFaxQueue, faxQueue);
    }
}

} // namespace

BOOL FNPREFERENCESDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OpenPreferences(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (wParam) {
    case IDC_FORCE_CONNECTION:
        if (HIWORD(static_cast<DWORD>(lParam)) != BN_CLICKED) {
            return FALSE;
        }
        EnableQueueList(dialog);
        return TRUE;
    case IDOK:
        SavePreferences(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}
