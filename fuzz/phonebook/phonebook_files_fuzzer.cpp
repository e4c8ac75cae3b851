// Reads and changes a phonebook made of arbitrary bytes: the input is cut
// into the data file and the index file (its first byte tells where), the
// pair is opened and every store and link operation runs over it. The store
// must not crash, read or write outside its buffers, or hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "platform/session.h"
#include "win/kernel.h"

namespace {

// One workstation for the whole run.
struct Workstation {
    ScratchFolder scratch{"fuzz-phonebook"};
    Workstation() {
        std::string error;
        qvfuzz::require(platform::startSession(scratch.path(), error), "cannot start the session");
    }
};

const std::filesystem::path& home() {
    static const Workstation workstation;
    return workstation.scratch.path();
}

void exercise(PhoneBookHandle* book) {
    WORD ids[64] = {};
    for (WORD k = 0; k < book->PersonCount && k < 64; ++k) {
        PersonRecord person = {};
        person.Id = k;
        if (ReadPerson(book, TRUE, &person, nullptr) == 0) {
            ListPersonGroups(book, person.Id, 0, 64, ids);
        }
    }
    for (WORD k = 0; k < book->GroupCount && k < 64; ++k) {
        GroupRecord group = {};
        group.Id = k;
        if (ReadGroup(book, TRUE, &group, nullptr) == 0) {
            const WORD members = ListGroupMembers(book, group.Id, 0, 64, ids);
            AddGroupMembers(book, group.Id, members < 64 ? members : 64, ids);
            RemoveGroupMembers(book, group.Id, 1, ids);
        }
    }
    for (WORD id = 1; id < 16; ++id) {
        PersonRecord person = {};
        person.Id = id;
        ReadPerson(book, FALSE, &person, nullptr);
        WritePerson(book, &person);
        AddGroupMembers(book, id, 15, ids);
    }
    PersonRecord added = {};
    WritePerson(book, &added);
    GroupRecord group = {};
    WriteGroup(book, &group);
    for (WORD id = 1; id < 16; ++id) {
        DeletePerson(book, id);
        DeleteGroup(book, id);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t split = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 8);
    const std::filesystem::path drive = home() / "drive_c";
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    writeHostFile(drive / "FUZZ.pbf", bytes.substr(0, split));
    writeHostFile(drive / "FUZZ.idx", bytes.substr(split));
    // A change that an earlier input left unfinished belongs to that pair.
    std::error_code ignored;
    std::filesystem::remove(drive / "FUZZ.jnl", ignored);
    if (PhoneBookHandle* book = OpenPhoneBook("C:\\FUZZ", OF_READWRITE)) {
        exercise(book);
        ClosePhoneBook(book);
    }
    return 0;
}
