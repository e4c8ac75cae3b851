// Finding, opening and showing the current phonebook.
#include "dialogs/addressing/phonebook_access.h"

#include "dialogs/addressing/fax_dialog_ids.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "phonebook/store.h"
#include "qvredir/phonebook_editors.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr UINT MessageSize = 128;

// How a phonebook being made current is opened once it is named in the
// settings: at the path the settings then give, or at its own full path.
enum class OpenAt { NamedPath, FullPath };

BOOL MakePhoneBookCurrent(HWND owner, LPCSTR fullPath, OpenAt openAt) {
    const StoredPhoneBookNaming shown =
        ReadPhoneBookNaming(Shared.SettingsSection, Shared.SettingsFile);
    const bool shownIsOpen = Shared.CurrentPhoneBook != nullptr;
    NameCurrentPhoneBook(Shared.SettingsSection, Shared.SettingsFile, fullPath);
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    if (OpenCurrentPhoneBook(owner, openAt == OpenAt::NamedPath ? path : fullPath)) {
        return TRUE;
    }
    // Opening closed the phonebook shown; one that did not open either is
    // not tried again, which would only tell the same failure twice.
    WritePhoneBookNaming(Shared.SettingsSection, Shared.SettingsFile, shown);
    if (shownIsOpen) {
        BuildPhoneBookPath(path);
        OpenCurrentPhoneBook(owner, path);
    }
    return FALSE;
}

} // namespace

void BuildPhoneBookPath(LPSTR path) {
    CurrentPhoneBookPath(Shared.SettingsSection, Shared.SettingsFile, path);
}

BOOL OpenCurrentPhoneBook(HWND owner, LPCSTR path) {
    if (Shared.CurrentPhoneBook != nullptr) {
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
    }
    Shared.CurrentPhoneBook = OpenOrCreatePhoneBook(path);
    if (Shared.CurrentPhoneBook == nullptr) {
        char message[MessageSize] = "";
        LoadString(Shared.LibraryInstance, IDS_CANT_OPEN_PHONEBOOK, message, sizeof message);
        MessageBox(owner, message, nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL OpenChosenPhoneBook(HWND owner, LPCSTR fullPath) {
    return MakePhoneBookCurrent(owner, fullPath, OpenAt::NamedPath);
}

BOOL OpenConfiguredPhoneBook(HWND owner, LPCSTR fullPath) {
    return MakePhoneBookCurrent(owner, fullPath, OpenAt::FullPath);
}

void ShowPhoneBookName(HWND dialog) {
    char name[PhoneBookNameSize];
    CurrentPhoneBookName(Shared.SettingsSection, Shared.SettingsFile, name);
    SetDlgItemText(dialog, IDC_PHONEBOOK_NAME, name);
}

BOOL IsFaxAdministrator() {
    return NwIsGroupMember(NwGroupType, PhoneBookEditorsGroup, PhoneBookEditorsProperty, NwUserType,
                           Shared.UserName) == 0
               ? TRUE
               : FALSE;
}

BOOL CheckSystemPhoneBookAccess(HWND) {
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    if (lstrcmpi(path, Shared.SystemPhoneBookPath) == 0) {
        Shared.CanEditPhoneBook = IsFaxAdministrator();
        return TRUE;
    }
    Shared.CanEditPhoneBook = TRUE;
    return FALSE;
}

BOOL IsPersonalPhoneBook(HWND) {
    Shared.CanEditPhoneBook = TRUE;
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    return lstrcmpi(path, Shared.PersonalPhoneBookPath) == 0 ? TRUE : FALSE;
}
