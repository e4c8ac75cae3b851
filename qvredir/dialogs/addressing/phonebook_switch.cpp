// Which phonebook is current: the Open button, the kind box (General,
// Personal, System) and the refresh of the kind from the open phonebook.
//
// A phonebook becomes current by naming it in the settings
// (NameCurrentPhoneBook) and opening it; the destination list is then
// filled from it. A file chosen by Open (or General), or a configured
// system or personal phonebook, that does not open leaves the phonebook
// shown current (OpenChosenPhoneBook, OpenConfiguredPhoneBook).
// CanEditPhoneBook always follows the phonebook that is current: a switch
// that fails or is abandoned leaves it as it was.
#include <cstring>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/fax_dialog_parts.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_browse.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr INT MessageSize = 128;
constexpr INT CaptionSize = 32;

// Copies text, cut to what the buffer holds.
template <std::size_t Size> void CopyText(char (&buffer)[Size], LPCSTR text) {
    const std::size_t length = strnlen(text, Size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// What every successful change of the current phonebook shows.
void ShowOpenedPhoneBook(HWND dialog) {
    ReloadDestinationList(GetDlgItem(dialog, IDC_DESTINATIONS));
    ShowPhoneBookName(dialog);
    Shared.ManualEntry = 0;
    SetEditButtonMode(GetDlgItem(dialog, IDC_EDIT), FALSE);
}

void EnableAdd(HWND dialog) {
    EnableWindow(GetDlgItem(dialog, IDC_ADD), Shared.CanEditPhoneBook != 0);
}

// Makes the configured system or personal phonebook current. False when it
// does not open (the user has been told, and the phonebook shown is still
// the current one).
bool SwitchToConfiguredPhoneBook(HWND dialog, LPCSTR path) {
    if (!OpenConfiguredPhoneBook(dialog, path)) {
        return false;
    }
    ShowOpenedPhoneBook(dialog);
    return true;
}

void ShowKindMessage(HWND dialog, UINT text, UINT caption) {
    char message[MessageSize] = "";
    char title[CaptionSize] = "";
    LoadString(Shared.LibraryInstance, text, message, sizeof message);
    if (caption != 0) {
        LoadString(Shared.LibraryInstance, caption, title, sizeof title);
    }
    MessageBox(dialog, message, caption != 0 ? title : nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// Lets the user pick the file for an unconfigured system or personal
// phonebook; true when one was picked (path and setting are then set).
template <std::size_t Size>
bool ChooseConfiguredPhoneBook(HWND dialog, char (&path)[Size], const TextSetting& setting) {
    if (!BrowsePhoneBook(dialog)) {
        return false;
    }
    CopyText(path, Shared.ScratchText);
    WriteSettingText(setting, path);
    return true;
}

void SwitchToSystemPhoneBook(HWND dialog) {
    if (Shared.SystemPhoneBookPath[0] != '\0') {
        if (SwitchToConfiguredPhoneBook(dialog, Shared.SystemPhoneBookPath)) {
            Shared.CanEditPhoneBook = IsFaxAdministrator();
            EnableAdd(dialog);
            EnableWindow(GetDlgItem(dialog, IDC_OPEN), FALSE);
            Shared.PhoneBookKind = PhoneBookSystem;
        }
        return;
    }
    if (!IsFaxAdministrator()) {
        ShowKindMessage(dialog, IDS_NO_SYSTEM_DIRECTORY_EXIT, 0);
        return;
    }
    ShowKindMessage(dialog, IDS_NO_SYSTEM_DIRECTORY_SELECT, 0);
    if (ChooseConfiguredPhoneBook(dialog, Shared.SystemPhoneBookPath, SettingSysPhoneBook)) {
        OnPhoneBookKindChange(dialog);
    }
}

void SwitchToPersonalPhoneBook(HWND dialog) {
    if (Shared.PersonalPhoneBookPath[0] != '\0') {
        if (SwitchToConfiguredPhoneBook(dialog, Shared.PersonalPhoneBookPath)) {
            Shared.CanEditPhoneBook = TRUE;
            EnableAdd(dialog);
            EnableWindow(GetDlgItem(dialog, IDC_OPEN), FALSE);
            Shared.PhoneBookKind = PhoneBookPersonal;
        }
        return;
    }
    ShowKindMessage(dialog, IDS_SELECT_PERSONAL_DIRECTORY, IDS_KIND_PERSONAL);
    if (ChooseConfiguredPhoneBook(dialog, Shared.PersonalPhoneBookPath, SettingPerPhoneBook)) {
        OnPhoneBookKindChange(dialog);
    }
}

} // namespace

void RefreshPhoneBookKind(HWND dialog) {
    if (CheckSystemPhoneBookAccess(dialog)) {
        Shared.PhoneBookKind = PhoneBookSystem;
    } else if (IsPersonalPhoneBook(dialog)) {
        Shared.PhoneBookKind = PhoneBookPersonal;
    } else {
        Shared.PhoneBookKind = PhoneBookGeneral;
    }
    EnableWindow(GetDlgItem(dialog, IDC_OPEN), Shared.PhoneBookKind == PhoneBookGeneral);
    SendDlgItemMessage(dialog, IDC_PHONEBOOK_KIND, CB_SETCURSEL, Shared.PhoneBookKind, 0);
}

void OnOpenPhoneBook(HWND dialog) {
    if (BrowsePhoneBook(dialog) && OpenChosenPhoneBook(dialog, Shared.ScratchText)) {
        ShowOpenedPhoneBook(dialog);
    }
    RefreshPhoneBookKind(dialog);
    EnableAdd(dialog);
}

void OnPhoneBookKindChange(HWND dialog) {
    const LRESULT chosen = SendDlgItemMessage(dialog, IDC_PHONEBOOK_KIND, CB_GETCURSEL, 0, 0);
    if (chosen == PhoneBookSystem && Shared.PhoneBookKind != PhoneBookSystem) {
        SwitchToSystemPhoneBook(dialog);
    } else if (chosen == PhoneBookPersonal && Shared.PhoneBookKind != PhoneBookPersonal) {
        SwitchToPersonalPhoneBook(dialog);
    } else {
        // General, or the current kind again: pick a file as Open does.
        Shared.PhoneBookKind = PhoneBookGeneral;
        OnOpenPhoneBook(dialog);
    }
    SendDlgItemMessage(dialog, IDC_PHONEBOOK_KIND, CB_SETCURSEL, Shared.PhoneBookKind, 0);
}
