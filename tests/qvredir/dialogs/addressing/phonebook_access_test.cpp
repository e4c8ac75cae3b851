// The helpers that find and open the current phonebook, and the display
// text of a person.
#include <cstring>
#include <filesystem>

#include "dialogs/addressing/phonebook_access.h"
#include "handoff/shared_state.h"
#include "library_fixture.h"
#include "phonebook/store.h"
#include "platform/faults.h"
#include "win/kernel.h"

namespace {

TEST(FormatEntryName, LastNameFirstElseTheCompany) {
    struct Case {
        const char* last;
        const char* first;
        const char* company;
        bool useCompany;
        const char* shown;
    };
    const Case cases[] = {
        {"Smith", "John", "ACME", false, "Smith, John"},
        {"Smith", "", "ACME", false, "Smith"},
        {"", "John", "ACME", false, "John"},
        {"", "", "ACME", false, "ACME"},
        {"Smith", "John", "ACME", true, "ACME"},
        {"Smith", "John", "", true, "Smith, John"},
        {"", "", "", false, ""},
        {"LLLLLLLLLLLLLLLLLLL", "FFFFFFFFFFFFFFFFFFF", "", false,
         "LLLLLLLLLLLLLLLLLLL, FFFFFFFFFFFFFFFFFFF"},
    };
    for (const Case& c : cases) {
        PersonRecord person = {};
        std::strcpy(person.LastName, c.last);
        std::strcpy(person.FirstName, c.first);
        std::strcpy(person.Company, c.company);
        person.PersonFlags = c.useCompany ? UseCompanyName : 0;
        char name[EntryNameSize];
        FormatEntryName(&person, name);
        EXPECT_STREQ(name, c.shown);
    }
}

class PhoneBookAccessTest : public LibraryTest {
  protected:
    void setSetting(const char* key, const char* value) {
        WritePrivateProfileString(Shared.SettingsSection, key, value, Shared.SettingsFile);
    }
    std::string setting(const char* key) {
        char value[128];
        GetPrivateProfileString(Shared.SettingsSection, key, "<none>", value, sizeof value,
                                Shared.SettingsFile);
        return value;
    }
    // Opens the path, and returns what the message box showed.
    std::string openCurrent(const char* path, BOOL expected) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(OpenCurrentPhoneBook(0, path), expected) << path;
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(PhoneBookAccessTest, TheWindowsDirectoryStandsInForAMissingPhoneBookPath) {
    char path[PhoneBookPathSize];
    BuildPhoneBookPath(path);
    EXPECT_STREQ(path, "C:\\WINDOWS\\default.pbf");
    EXPECT_EQ(setting("PhoneBookPath"), "C:\\WINDOWS");
    setSetting("PhoneBookPath", "F:\\FAX");
    setSetting("PhoneBook", "SALES.PBF");
    BuildPhoneBookPath(path);
    EXPECT_STREQ(path, "F:\\FAX\\SALES.PBF");
}

TEST_F(PhoneBookAccessTest, AMissingPairIsCreatedAndTheOldOneClosed) {
    ASSERT_TRUE(openCurrent("C:\\WINDOWS\\A.PBF", TRUE).empty());
    PhoneBookHandle* first = Shared.CurrentPhoneBook;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/A.pbf")));
    EXPECT_TRUE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/A.idx")));
    ASSERT_TRUE(openCurrent("C:\\WINDOWS\\A.PBF", TRUE).empty());
    EXPECT_EQ(platform::observe::openFiles(), 2) << "the first opening was closed";
}

TEST_F(PhoneBookAccessTest, APairThatIsThereButDoesNotOpenIsNeverReplaced) {
    struct Case {
        const char* what;
        bool keepIndex;
        std::string data;
        int failingOpens;
        int opensFirst = 0; // opens that succeed before those that fail
        int failingReads = 0;
    };
    const std::string sound = std::string("\x1A\x01\x00\x01", 4) + std::string(8, '\0');
    const Case cases[] = {
        {"a missing index file", false, sound, 0},
        {"a damaged data header", true, std::string("\x1B\x01\x00\x01", 4) + std::string(8, '\0'),
         0},
        {"refused access", true, sound, 1},
        // However many attempts fail, only "file not found" means missing.
        {"refused access, three times over", true, sound, 3},
        {"refused access to the index alone", true, sound, 1, 1},
        {"a read that fails while opening", true, sound, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openCurrent("C:\\WINDOWS\\B.PBF", TRUE).empty());
        ClosePhoneBook(Shared.CurrentPhoneBook);
        Shared.CurrentPhoneBook = nullptr;
        if (!c.keepIndex) {
            std::filesystem::remove(workstation.path("drive_c/WINDOWS/B.idx"));
        }
        workstation.writeFile("drive_c/WINDOWS/B.pbf", c.data);
        platform::faults::failNextOpens(c.failingOpens, c.opensFirst);
        platform::faults::failNextReads(c.failingReads);
        const std::string shown = openCurrent("C:\\WINDOWS\\B.PBF", FALSE);
        platform::faults::clear();
        EXPECT_NE(shown.find("Can't open phonebook!"), std::string::npos) << shown;
        EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
        EXPECT_EQ(workstation.readFile("drive_c/WINDOWS/B.pbf"), c.data);
        EXPECT_EQ(std::filesystem::exists(workstation.path("drive_c/WINDOWS/B.idx")), c.keepIndex);
        std::filesystem::remove(workstation.path("drive_c/WINDOWS/B.pbf"));
        std::filesystem::remove(workstation.path("drive_c/WINDOWS/B.idx"));
    }
}

TEST_F(PhoneBookAccessTest, APairThatCannotBeCreatedShowsTheMessage) {
    const std::string shown = openCurrent("C:\\NOWHERE\\B.PBF", FALSE);
    EXPECT_NE(shown.find("Can't open phonebook!"), std::string::npos) << shown;
    EXPECT_EQ(Shared.CurrentPhoneBook, nullptr);
}

} // namespace
