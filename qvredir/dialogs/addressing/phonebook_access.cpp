// Finding, opening and showing the current phonebook.
#include "dialogs/addressing/phonebook_access.h"

#include <cstring>

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "phonebook/file_pair.h"
#include "phonebook/store.h"
#include "resources/string_ids.h"
#include "win/kernel.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

constexpr UINT PhoneBookDirectorySize = 96;
constexpr UINT PhoneBookNameSize = 16;
constexpr UINT MessageSize = 128;
constexpr const char* EditorsGroup = "FAX_ADMIN";
constexpr const char* EditorsProperty = "GROUP_MEMBERS";

// Fields of records from other programs may fill their whole width.
template <std::size_t Width> std::size_t FieldLength(const char (&field)[Width]) {
    return strnlen(field, Width - 1);
}

template <std::size_t Width> char* AppendField(char* end, const char (&field)[Width]) {
    const std::size_t length = FieldLength(field);
    std::memcpy(end, field, length);
    end[length] = '\0';
    return end + length;
}

} // namespace

void FormatEntryName(const PersonRecord* person, LPSTR name) {
    name[0] = '\0';
    if ((person->PersonFlags & UseCompanyName) != 0 && FieldLength(person->Company) != 0) {
        AppendField(name, person->Company);
        return;
    }
    char* end = name;
    if (FieldLength(person->LastName) != 0) {
        end = AppendField(end, person->LastName);
        if (FieldLength(person->FirstName) != 0) {
            end = AppendField(end, ", ");
        }
    }
    end = AppendField(end, person->FirstName);
    if (end == name) {
        AppendField(name, person->Company);
    }
}

void BuildPhoneBookPath(LPSTR path) {
    ReadSettingText("PhoneBookPath", "", path, PhoneBookDirectorySize);
    if (path[0] == '\0') {
        GetWindowsDirectory(path, PhoneBookDirectorySize);
        WriteSettingText("PhoneBookPath", path);
    }
    char name[PhoneBookNameSize];
    ReadSettingText("PhoneBook", "default.pbf", name, sizeof name);
    std::strcat(path, "\\");
    std::strcat(path, name);
}

BOOL OpenCurrentPhoneBook(HWND owner, LPCSTR path) {
    if (Shared.CurrentPhoneBook != nullptr) {
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
    }
    Shared.CurrentPhoneBook = OpenPhoneBook(path, OF_READWRITE);
    // Creating over a pair that exists but did not open would empty it.
    if (Shared.CurrentPhoneBook == nullptr && !PhoneBookFilesPresent(path)) {
        Shared.CurrentPhoneBook = CreatePhoneBook(path);
    }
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
