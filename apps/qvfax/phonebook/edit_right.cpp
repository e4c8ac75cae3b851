// The system phonebook's edit right (see edit_right.h).
#include "qvfax/phonebook/edit_right.h"

#include <filesystem>
#include <optional>

#include "nwshell/shell.h"
#include "phonebook/current_path.h"
#include "phonebook/file_pair.h"
#include "platform/dos_namespace.h"
#include "qvfax/host/text_conversion.h"
#include "qvredir/phonebook_editors.h"
#include "qvredir/settings_table.h"
#include "win/strings.h"

namespace qvfax::phonebook {

namespace {

// The host file of the pair's data file, when it is there.
std::optional<std::filesystem::path> dataFileOf(const std::string& path) {
    char name[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path.c_str(), DataFileKind, name)) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = platform::hostPath(name);
    // With an error code, a path that cannot be examined counts as not there instead of throwing.
    std::error_code missing;
    return file && std::filesystem::exists(*file, missing) ? file : std::nullopt;
}

bool isSystemPhoneBook(Host& host, const std::string& path) {
    const std::string system =
        host.settings().text(SettingSysPhoneBook.Key, PhoneBookPathSize).value_or("");
    // Without the setting there is no system phonebook, and no right is asked for.
    if (system.empty()) {
        return false;
    }
    // Comparing the paths first also catches a system phonebook whose files do not exist yet; the
    // comparison of files below needs both to be there.
    if (lstrcmpi(system.c_str(), path.c_str()) == 0) {
        return true;
    }
    const std::optional<std::filesystem::path> systemFile = dataFileOf(system);
    const std::optional<std::filesystem::path> file = dataFileOf(path);
    std::error_code ignored;
    // Finds one file reached through two drive letters or a link. An error here counts as a
    // different file.
    return systemFile && file && std::filesystem::equivalent(*systemFile, *file, ignored);
}

// The login name at the current connection, as the library takes it for
// its dialogs; nothing when the network shell cannot say.
std::optional<std::string> loginName() {
    const BYTE connection = NwShellConnectionNumber();
    NwConnectionInformation information{};
    if (connection == 0 || NwShellConnectionInformation(connection, &information) != NW_SUCCESS) {
        return std::nullopt;
    }
    // Ends the name within its field even if it fills the whole of it.
    information.objectName[NW_OBJECT_NAME_SIZE - 1] = '\0';
    return std::string(information.objectName);
}

} // namespace

void requireEditRight(Host& host, const std::string& path, const std::string& shown) {
    if (!isSystemPhoneBook(host, path)) {
        return;
    }
    const std::optional<std::string> user = loginName();
    // Only a definite yes lets the change through: an unknown user or a query that fails ends in
    // the error below, just as a user outside the group does. The name goes to the shell as it
    // came and is converted to UTF-8 only for the message.
    if (user && NwShellIsObjectInSet(NW_OT_GROUP, PhoneBookEditorsGroup, PhoneBookEditorsProperty,
                                     NW_OT_USER, user->c_str()) == NW_SUCCESS) {
        return;
    }
    throw UserError(shown + " is the system phonebook (SysPhoneBook): only members of the " +
                    "NetWare group " + PhoneBookEditorsGroup + " may change it, and " +
                    (user ? ansiToUtf8(*user) + " is not one"
                          : "the network shell cannot say who is logged in") +
                    "; nothing was changed");
}

} // namespace qvfax::phonebook
