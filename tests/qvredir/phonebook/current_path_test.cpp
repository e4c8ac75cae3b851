// The settings that name the current phonebook: what naming a phonebook
// writes, which paths they hold whole, and the defaults of their readers.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "phonebook/current_path.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

constexpr const char* Section = "QVRedir";
constexpr const char* File = "quovel.ini";

class CurrentPathTest : public testing::Test {
  protected:
    static std::string setting(const char* key) {
        char value[256];
        GetPrivateProfileString(Section, key, "<none>", value, sizeof value, File);
        return value;
    }
    static std::string currentPath() {
        char path[PhoneBookPathSize];
        CurrentPhoneBookPath(Section, File, path);
        return path;
    }

    TempWorkstation workstation;
};

TEST_F(CurrentPathTest, NamingAPhoneBookSplitsItsPathAtTheLastBackslash) {
    struct Case {
        std::string path;
        std::string name;
        std::string directory;
        bool held;
        std::string readBack; // the current path afterwards
    };
    // The longest parts that are held: 3 + 92 = 95 characters of directory and 11 + 4 = 15 of
    // name. The later cases add one character to either part. A directory of 96 then reads back as
    // its first 95, and a name of 16 loses its last letter and ends in ".PB".
    const std::string directory95 = "F:\\" + std::string(92, 'D');
    const std::string name15 = std::string(11, 'N') + ".PBF";
    const Case cases[] = {
        {"F:\\FAX\\SALES.PBF", "SALES.PBF", "F:\\FAX", true, "F:\\FAX\\SALES.PBF"},
        {directory95 + "\\" + name15, name15, directory95, true, directory95 + "\\" + name15},
        // Without a directory the Windows directory stands in.
        {"SALES.PBF", "SALES.PBF", "", false, "C:\\WINDOWS\\SALES.PBF"},
        // Longer parts are written whole but read back cut.
        {directory95 + "D\\SALES.PBF", "SALES.PBF", directory95 + "D", false,
         directory95 + "\\SALES.PBF"},
        {"F:\\FAX\\N" + name15, "N" + name15, "F:\\FAX", false,
         "F:\\FAX\\N" + name15.substr(0, 14)},
        {"F:\\FAX\\", "", "F:\\FAX", false, "F:\\FAX\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The cases share one settings file, so each naming must write both keys, even an empty
        // directory. Otherwise the bare "SALES.PBF" would keep the directory of the case before
        // it.
        ASSERT_EQ(NameCurrentPhoneBook(Section, File, c.path.c_str()), TRUE);
        EXPECT_EQ(setting("PhoneBook"), c.name);
        EXPECT_EQ(setting("PhoneBookPath"), c.directory);
        EXPECT_EQ(SettingsHoldPhoneBookPath(c.path.c_str()), c.held ? TRUE : FALSE);
        // Compared last, because reading the path can itself store a directory, as the next test
        // shows.
        EXPECT_EQ(currentPath(), c.readBack);
    }
}

TEST_F(CurrentPathTest, EachReaderHasItsDefaultWhileNothingIsStored) {
    char name[PhoneBookNameSize];
    char directory[PhoneBookDirectorySize];
    CurrentPhoneBookName(Section, File, name);
    EXPECT_STREQ(name, "default.pbf");
    PhoneBookDirectoryToBrowse(Section, File, directory);
    EXPECT_STREQ(directory, "c:");
    // Neither of the two readers above stored the default it gave. The order matters, as the path
    // reader below ends this state.
    EXPECT_EQ(CurrentPhoneBookDirectoryStored(Section, File), FALSE);

    // Reading the path stores the Windows directory for every later reader.
    EXPECT_EQ(currentPath(), "C:\\WINDOWS\\default.pbf");
    EXPECT_EQ(setting("PhoneBook"), "<none>");
    EXPECT_EQ(CurrentPhoneBookDirectoryStored(Section, File), TRUE);
    PhoneBookDirectoryToBrowse(Section, File, directory);
    EXPECT_STREQ(directory, "C:\\WINDOWS");
}

TEST_F(CurrentPathTest, TheStoredNamingIsPutBackWholeAndAFailedWriteIsTold) {
    // At 40 characters the name is longer than the 15 the name reader holds, so a naming saved
    // through that reader would come back cut. It is written straight to the settings to get there
    // whole.
    const std::string longName(40, 'N');
    WritePrivateProfileString(Section, "PhoneBook", longName.c_str(), File);
    WritePrivateProfileString(Section, "PhoneBookPath", "F:\\FAX", File);
    const StoredPhoneBookNaming stored = ReadPhoneBookNaming(Section, File);
    // This changes both keys, so the checks below pass only if both are put back.
    ASSERT_EQ(NameCurrentPhoneBook(Section, File, "C:\\OTHER.PBF"), TRUE);
    ASSERT_EQ(WritePhoneBookNaming(Section, File, stored), TRUE);
    EXPECT_EQ(setting("PhoneBook"), longName);
    EXPECT_EQ(setting("PhoneBookPath"), "F:\\FAX");

    // A settings file that cannot be written: a folder in its place.
    std::filesystem::remove(workstation.path("drive_c/WINDOWS/quovel.ini"));
    // A folder cannot be made where a file of that name stands, so the settings file is removed
    // first.
    std::filesystem::create_directories(workstation.path("drive_c/WINDOWS/quovel.ini"));
    EXPECT_EQ(NameCurrentPhoneBook(Section, File, "C:\\OTHER.PBF"), FALSE);
    EXPECT_EQ(WritePhoneBookNaming(Section, File, stored), FALSE);
}

} // namespace
