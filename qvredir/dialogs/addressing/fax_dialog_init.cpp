// The addressing dialog's initialisation, step by step in the order the
// dialog depends on: the help filter and the system menu first, the
// settings into the fields, the configured system and personal
// phonebooks, a first run's welcome (and Preferences), the current
// phonebook into the list, its kind and rights, the sending time, whether
// printing normally makes sense, the help topic and the focus.
#include <cstring>
#include <initializer_list>

#include "dialogs/addressing/entry_fields.h"
#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/fax_dialog_parts.h"
#include "dialogs/addressing/help_filter.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "handoff/scheduled_time.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "nwshell/wnet.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr INT MenuTextSize = 32;
constexpr INT SenderSize = 32;
constexpr INT WelcomeSize = 256;
constexpr INT ConfiguredPathSize = 96;
constexpr INT KindNameSize = 16;
constexpr UINT ConnectionNameSize = 64;
constexpr DWORD AddressingHelpTopic = 259;
// A port captured to a queue whose name ends so already faxes what is
// printed to it.
constexpr LPCSTR FaxQueueSuffix = "PRINTQ_FAX";
// The job name under which the NoteDash applet prints.
constexpr LPCSTR NoteDashJob = "NoteDash";

void AppendMenuString(HMENU menu, UINT id, UINT text) {
    char item[MenuTextSize] = "";
    LoadString(Shared.LibraryInstance, text, item, sizeof item);
    AppendMenu(menu, MF_STRING, id, item);
}

void ExtendSystemMenu(HWND dialog) {
    HMENU menu = GetSystemMenu(dialog, FALSE);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuString(menu, IDM_PREFERENCES, IDS_MENU_PREFERENCES);
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuString(menu, IDM_HELP, IDS_MENU_HELP);
    AppendMenuString(menu, IDM_ABOUT, IDS_MENU_ABOUT);
}

bool IsNoteDashJob() {
    return std::strcmp(Shared.JobName, NoteDashJob) == 0;
}

void SetUpCoverPage(HWND dialog) {
    if (IsNoteDashJob()) {
        CheckDlgButton(dialog, IDC_INCLUDE_COVER, 1);
        EnableWindow(GetDlgItem(dialog, IDC_INCLUDE_COVER), FALSE);
    } else {
        CheckDlgButton(dialog, IDC_INCLUDE_COVER, ReadSettingInt(SettingDefaultCover) != 0 ? 1 : 0);
    }
}

// A first run (no phonebook directory stored yet): the user is asked to
// check the fax queue in the Preferences. They show what the rights on the
// phonebook this run makes current allow, so those are worked out first.
void WelcomeFirstRun(HWND dialog) {
    if (CurrentPhoneBookDirectoryStored(Shared.SettingsSection, Shared.SettingsFile)) {
        return;
    }
    char text[WelcomeSize] = "";
    char caption[MenuTextSize] = "";
    LoadString(Shared.LibraryInstance, IDS_WELCOME_TEXT, text, sizeof text);
    LoadString(Shared.LibraryInstance, IDS_WELCOME_CAPTION, caption, sizeof caption);
    MessageBox(dialog, text, caption, MB_OK | MB_ICONSTOP);
    CheckSystemPhoneBookAccess(dialog);
    OpenPreferences(dialog);
    // The cover page follows the "Always Include Coverpage" just confirmed.
    SetUpCoverPage(dialog);
}

void FillKindBox(HWND dialog) {
    for (UINT kind : {IDS_KIND_GENERAL, IDS_KIND_PERSONAL, IDS_KIND_SYSTEM}) {
        char name[KindNameSize] = "";
        LoadString(Shared.LibraryInstance, kind, name, sizeof name);
        SendDlgItemMessage(dialog, IDC_PHONEBOOK_KIND, CB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(name));
    }
}

// Whether the job's port is captured to a queue whose name ends in
// PRINTQ_FAX. The driver numbers its ports from 1 (LPT1); a job without a
// port (0) or with one past LPT9 is taken to print on LPT1.
bool PortLeadsToFaxQueue() {
    char device[] = "LPT1";
    if (Shared.JobPort >= 1 && Shared.JobPort <= 9) {
        device[3] = static_cast<char>('0' + Shared.JobPort);
    }
    char connection[ConnectionNameSize] = "";
    UINT size = sizeof connection;
    if (WNetGetConnection(device, connection, &size) != WN_SUCCESS) {
        return false;
    }
    const std::size_t length = strnlen(connection, sizeof connection);
    const std::size_t suffix = std::strlen(FaxQueueSuffix);
    return length >= suffix && lstrcmpi(connection + length - suffix, FaxQueueSuffix) == 0;
}

void SetUpPrintDocument(HWND dialog) {
    const bool printable = !PortLeadsToFaxQueue() && !IsNoteDashJob() && !Shared.RedirectDisabled;
    if (!printable) {
        EnableWindow(GetDlgItem(dialog, IDC_PRINT_DOCUMENT), FALSE);
    }
}

} // namespace

void InitFaxDialog(HWND dialog) {
    InstallHelpFilter(dialog);
    ExtendSystemMenu(dialog);
    SetUpCoverPage(dialog);

    char sender[SenderSize];
    ReadSettingText(SettingFrom, sender, sizeof sender);
    if (sender[0] != '\0') {
        SetDlgItemText(dialog, IDC_SENDER, sender);
    }
    Shared.RedirectDisabled = ReadSettingInt(SettingRedirectOffAtDialogStart) != 0 ? 1 : 0;
    LimitEntryFields(dialog);
    ReadSettingText(SettingSysPhoneBook, Shared.SystemPhoneBookPath, ConfiguredPathSize);
    ReadSettingText(SettingPerPhoneBook, Shared.PersonalPhoneBookPath, ConfiguredPathSize);
    WelcomeFirstRun(dialog);

    ReloadDestinationList(GetDlgItem(dialog, IDC_DESTINATIONS));
    ShowPhoneBookName(dialog);
    Shared.ManualEntry = 0;

    FillKindBox(dialog);
    RefreshPhoneBookKind(dialog);
    EnableWindow(GetDlgItem(dialog, IDC_ADD), Shared.CanEditPhoneBook != 0);
    Shared.ShownEntryIndex = -1;
    ScheduleForNow();
    SetUpPrintDocument(dialog);
    Shared.HelpContext = AddressingHelpTopic;
    SetFocus(GetDlgItem(dialog, IDC_LAST_NAME));
}
