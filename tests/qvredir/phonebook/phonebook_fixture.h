// Shared pieces of the phonebook store tests: a workstation with a
// phonebook path on drive C:, record builders and byte builders for
// comparing whole files.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "phonebook/file_format.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook_check.h"
#include "temp_workstation.h"
#include "win/kernel.h"

// Little-endian byte strings for fixtures.
inline std::string Le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}
inline std::string Le32(unsigned long value) {
    return Le16(value & 0xFFFF) + Le16((value >> 16) & 0xFFFF);
}
inline std::string Entry(unsigned long offset, unsigned id) {
    return Le32(offset) + Le16(id);
}
inline std::string EndEntry() {
    return std::string(6, '\0');
}
inline std::string EmptyBlock() {
    return std::string(128, '\xFF');
}

inline PersonRecord Person(const char* last, const char* first = "", const char* fax = "555") {
    PersonRecord person = {};
    std::strcpy(person.LastName, last);
    std::strcpy(person.FirstName, first);
    std::strcpy(person.FaxNumber, fax);
    return person;
}

inline GroupRecord Group(const char* name) {
    GroupRecord group = {};
    std::strcpy(group.GroupName, name);
    return group;
}

class PhoneBookTest : public testing::Test {
  protected:
    static constexpr const char* BookPath = "C:\\BOOK.PBF";

    // Every pair a test leaves behind passes the checker of the phonebook
    // tools, unless the test damaged it on purpose.
    void TearDown() override {
        for (PhoneBookHandle& slot : PhoneBookTable) {
            ClosePhoneBook(&slot);
        }
        if (expectSoundPair && std::filesystem::exists(workstation.path("drive_c/BOOK.pbf"))) {
            for (const std::string& breach :
                 qvfax::phonebook::checkPhoneBookFiles(DataBytes(), IndexBytes())) {
                ADD_FAILURE() << "breach left behind: " << breach;
            }
        }
    }

    PhoneBookHandle* Create() {
        PhoneBookHandle* book = CreatePhoneBook(BookPath);
        EXPECT_NE(book, nullptr);
        return book;
    }
    PhoneBookHandle* Reopen(PhoneBookHandle* book) {
        ClosePhoneBook(book);
        return OpenPhoneBook(BookPath, OF_READWRITE);
    }

    // Persons 1 "Smith" and 2 "Jones", group 3 "Sales" with both as
    // members; the pair closed again.
    void BuildTwoPersonsInAGroup() {
        PhoneBookHandle* book = Create();
        ASSERT_EQ(AddPerson(book, "Smith"), 1);
        ASSERT_EQ(AddPerson(book, "Jones"), 2);
        ASSERT_EQ(AddGroup(book, "Sales"), 3);
        const WORD persons[] = {1, 2};
        ASSERT_EQ(AddGroupMembers(book, 3, 2, persons), 2);
        ClosePhoneBook(book);
    }

    WORD AddPerson(PhoneBookHandle* book, const char* last) {
        PersonRecord person = Person(last);
        EXPECT_EQ(WritePerson(book, &person), 0) << last;
        return person.Id;
    }
    WORD AddGroup(PhoneBookHandle* book, const char* name) {
        GroupRecord group = Group(name);
        EXPECT_EQ(WriteGroup(book, &group), 0) << name;
        return group.Id;
    }

    // The IDs of a kind in ordinal order.
    std::vector<WORD> PersonOrdinals(PhoneBookHandle* book) {
        return Ordinals<PersonRecord>(book, book->PersonCount, ReadPerson);
    }
    std::vector<WORD> GroupOrdinals(PhoneBookHandle* book) {
        return Ordinals<GroupRecord>(book, book->GroupCount, ReadGroup);
    }
    template <typename Record>
    std::vector<WORD> Ordinals(PhoneBookHandle* book, WORD count,
                               INT (*read)(PhoneBookHandle*, BOOL, Record*, WORD*)) {
        std::vector<WORD> ids;
        for (WORD k = 0; k < count; ++k) {
            Record record = {};
            record.Id = k;
            EXPECT_EQ(read(book, TRUE, &record, nullptr), 0) << "ordinal " << k;
            ids.push_back(record.Id);
        }
        return ids;
    }

    std::vector<WORD> Members(PhoneBookHandle* book, WORD group) {
        std::vector<WORD> ids(0x4000);
        const WORD count = ListGroupMembers(book, group, 0, 0x4000, ids.data());
        ids.resize(count);
        return ids;
    }
    std::vector<WORD> GroupsOf(PhoneBookHandle* book, WORD person) {
        std::vector<WORD> ids(0x4000);
        const WORD count = ListPersonGroups(book, person, 0, 0x4000, ids.data());
        ids.resize(count);
        return ids;
    }

    std::string DataBytes() const { return workstation.readFile("drive_c/BOOK.pbf"); }
    std::string IndexBytes() const { return workstation.readFile("drive_c/BOOK.idx"); }
    void WriteDataBytes(const std::string& bytes) const {
        workstation.writeFile("drive_c/BOOK.pbf", bytes);
    }
    void WriteIndexBytes(const std::string& bytes) const {
        workstation.writeFile("drive_c/BOOK.idx", bytes);
    }

    TempWorkstation workstation;
    bool expectSoundPair = true;
};
