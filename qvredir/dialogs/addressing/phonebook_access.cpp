// Finding, opening and showing the current phonebook.
#include "dialogs/addressing/phonebook_access.h"

#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "phonebook/store.h"
#include "resources/string_ids.h"
#include "win/kernel.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr UINT MessageSize = 128;
constexpr const char* EditorsGroup = "FAX_ADMIN";
constexpr const char* EditorsProperty = "GROUP_MEMBERS";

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

BOOL IsFaxAdministrator() {
    return NwIsGroupMember(NwGroupType, EditorsGroup, EditorsProperty, NwUserType,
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
