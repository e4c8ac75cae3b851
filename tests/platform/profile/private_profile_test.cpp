// The private settings functions: where the file is found, buffer limits,
// defaults, key lists, integers, and writes that keep the rest of the file.
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos_namespace.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

constexpr const char* QUOVEL_INI = "drive_c/WINDOWS/quovel.ini";

class PrivateProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { writeSettings(); }

    void writeSettings() {
        workstation.writeFile(QUOVEL_INI, "; Quovel settings\r\n"
                                          "[QVRedir]\r\n"
                                          "From=Bob Smith\r\n"
                                          "RedirectOFF=1\r\n"
                                          "AutoSave=12abc\r\n"
                                          "Negative=-5\r\n"
                                          "Letters=abc\r\n"
                                          "Empty=\r\n"
                                          "\r\n"
                                          "[Other]\r\n"
                                          "Key=value\r\n");
    }

    std::string read(const char* section, const char* key, const char* fallback, INT size,
                     INT* result = nullptr, const char* file = "quovel.ini") {
        std::string buffer(static_cast<std::size_t>(size) + 4, '#');
        const INT copied =
            GetPrivateProfileString(section, key, fallback, buffer.data(), size, file);
        if (result != nullptr) {
            *result = copied;
        }
        EXPECT_EQ(buffer.substr(static_cast<std::size_t>(size)), "####") << "written past size";
        return buffer.substr(0, static_cast<std::size_t>(size));
    }

    TempWorkstation workstation;
};

TEST_F(PrivateProfileTest, StringsAreCutToTheBufferAndAlwaysTerminated) {
    struct Case {
        const char* key;
        const char* fallback;
        INT size;
        std::string expected; // the whole buffer
        INT result;
    };
    const Case cases[] = {
        {"from", "", 32, std::string("Bob Smith\0", 10), 9},
        {"FROM", "", 10, std::string("Bob Smith\0", 10), 9},
        {"From", "", 9, std::string("Bob Smit\0", 9), 8},
        {"From", "", 1, std::string("\0", 1), 0},
        {"Missing", "default", 16, std::string("default\0", 8), 7},
        {"Missing", "default", 4, std::string("def\0", 4), 3},
        {"Missing", "trailing  ", 16, std::string("trailing\0", 9), 8},
        {"Missing", nullptr, 4, std::string("\0", 1), 0},
        {"Empty", "default", 8, std::string("\0", 1), 0}, // present, though empty
    };
    for (const Case& c : cases) {
        INT result = -1;
        const std::string buffer = read("QVRedir", c.key, c.fallback, c.size, &result);
        EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected) << c.key << " " << c.size;
        EXPECT_EQ(result, c.result) << c.key << " " << c.size;
    }
}

TEST_F(PrivateProfileTest, TheDefaultMayBeTheBufferItself) {
    char buffer[16] = "keep this";
    EXPECT_EQ(GetPrivateProfileString("QVRedir", "Missing", buffer, buffer, 5, "quovel.ini"), 4);
    EXPECT_STREQ(buffer, "keep");
}

TEST_F(PrivateProfileTest, AMissingFileSectionOrDriveGivesTheDefault) {
    const char* files[] = {"absent.ini", "C:\\NOWHERE\\quovel.ini", "Q:\\quovel.ini", ""};
    for (const char* file : files) {
        INT result = -1;
        EXPECT_EQ(read("QVRedir", "From", "dflt", 8, &result, file).substr(0, 5),
                  std::string("dflt\0", 5))
            << file;
        EXPECT_EQ(result, 4);
        EXPECT_EQ(GetPrivateProfileInt("QVRedir", "RedirectOff", 7, file), 7u) << file;
    }
    EXPECT_EQ(read("Nothing", "From", "dflt", 8).substr(0, 5), std::string("dflt\0", 5));
}

TEST_F(PrivateProfileTest, ABareNameIsInTheWindowsDirectoryAndAPathIsADosPath) {
    workstation.writeFile("drive_c/DATA/other.ini", "[S]\r\nK=data\r\n");
    workstation.writeFile("volume/FAX/shared.ini", "[S]\r\nK=volume\r\n");
    platform::mapDrive('F', workstation.path("volume"));
    EXPECT_EQ(read("S", "K", "", 8, nullptr, "C:\\DATA\\OTHER.INI").substr(0, 5),
              std::string("data\0", 5));
    EXPECT_EQ(read("S", "K", "", 8, nullptr, "f:\\fax\\Shared.ini").substr(0, 7),
              std::string("volume\0", 7));
    EXPECT_EQ(read("QVRedir", "From", "", 4, nullptr, "C:\\WINDOWS\\QUOVEL.INI").substr(0, 4),
              std::string("Bob\0", 4));
}

TEST_F(PrivateProfileTest, ANullKeyListsTheKeysOfTheSection) {
    INT result = -1;
    const std::string all = read("qvredir", nullptr, "", 64, &result);
    const std::string keys("From\0RedirectOFF\0AutoSave\0Negative\0Letters\0Empty\0\0", 50);
    EXPECT_EQ(all.substr(0, keys.size()), keys);
    EXPECT_EQ(result, 49);

    // Cut inside "RedirectOFF": the part that fits, then two NULs.
    const std::string cut = read("QVRedir", nullptr, "", 10, &result);
    EXPECT_EQ(cut, std::string("From\0Red\0\0", 10));
    EXPECT_EQ(result, 8);

    // "From" and its NUL fill the room before the closing two NULs.
    const std::string full = read("QVRedir", nullptr, "", 6, &result);
    EXPECT_EQ(full, std::string("From\0\0", 6));
    EXPECT_EQ(result, 4);

    const std::string none = read("Missing", nullptr, "", 8, &result);
    EXPECT_EQ(none.substr(0, 2), std::string("\0\0", 2));
    EXPECT_EQ(result, 0);
}

TEST_F(PrivateProfileTest, ANullSectionListsTheSections) {
    INT result = -1;
    const std::string all = read(nullptr, nullptr, "", 32, &result);
    EXPECT_EQ(all.substr(0, 15), std::string("QVRedir\0Other\0\0", 15));
    EXPECT_EQ(result, 14);
}

TEST_F(PrivateProfileTest, IntegersAreTheLeadingDigits) {
    struct Case {
        const char* key;
        INT fallback;
        UINT expected;
    };
    const Case cases[] = {
        {"RedirectOff", 0, 1},
        {"AutoSave", 0, 12},                    // digits up to the first other character
        {"Negative", 0, static_cast<UINT>(-5)}, // an optional minus
        {"Letters", 9, 0},                      // present but no digits
        {"Empty", 9, 9},                        // an empty value is like a missing one
        {"Missing", 3, 3},
        {"Missing", -1, static_cast<UINT>(-1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPrivateProfileInt("QVREDIR", c.key, c.fallback, "quovel.ini"), c.expected)
            << c.key;
    }
}

TEST_F(PrivateProfileTest, WritesKeepEveryOtherLine) {
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    };
    const std::string head = "; Quovel settings\r\n[QVRedir]\r\n";
    const std::string tail = "\r\n[Other]\r\nKey=value\r\n";
    const std::string keys = "From=Bob Smith\r\nRedirectOFF=1\r\nAutoSave=12abc\r\n"
                             "Negative=-5\r\nLetters=abc\r\nEmpty=\r\n";
    const Case cases[] = {
        {"replace, the key's spelling kept", "qvredir", "RedirectOff", "0",
         head +
             "From=Bob Smith\r\nRedirectOFF=0\r\nAutoSave=12abc\r\n"
             "Negative=-5\r\nLetters=abc\r\nEmpty=\r\n" +
             tail},
        {"add a key", "QVRedir", "FaxQueue", "FS1/FAXQ",
         head + keys + "FaxQueue=FS1/FAXQ\r\n" + tail},
        {"remove a key", "QVRedir", "from", nullptr,
         head + "RedirectOFF=1\r\nAutoSave=12abc\r\nNegative=-5\r\nLetters=abc\r\nEmpty=\r\n" +
             tail},
        {"remove a section", "other", nullptr, nullptr, head + keys + "\r\n"},
        {"add a section", "New", "Key", "1", head + keys + tail + "\r\n[New]\r\nKey=1\r\n"},
    };
    for (const Case& c : cases) {
        writeSettings();
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "quovel.ini"), TRUE)
            << c.what;
        EXPECT_EQ(workstation.readFile(QUOVEL_INI), c.expected) << c.what;
    }
}

TEST_F(PrivateProfileTest, AWriteCreatesAMissingFileWithDosLineEndings) {
    ASSERT_EQ(WritePrivateProfileString("QVRedir", "PhoneBook", "default.pbf", "new.ini"), TRUE);
    ASSERT_EQ(WritePrivateProfileString("QVRedir", "AutoSave", "2", "new.ini"), TRUE);
    EXPECT_EQ(workstation.readFile("drive_c/WINDOWS/new.ini"),
              "[QVRedir]\r\nPhoneBook=default.pbf\r\nAutoSave=2\r\n");
    EXPECT_EQ(GetPrivateProfileInt("qvredir", "autosave", 0, "NEW.INI"), 2u);
}

TEST_F(PrivateProfileTest, RemovingWhatIsMissingSucceedsAndLeavesTheFile) {
    const std::string before = workstation.readFile(QUOVEL_INI);
    EXPECT_EQ(WritePrivateProfileString("QVRedir", "Missing", nullptr, "quovel.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("Missing", nullptr, nullptr, "quovel.ini"), TRUE);
    EXPECT_EQ(workstation.readFile(QUOVEL_INI), before);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/none.ini")))
        << "removing from a missing file creates nothing";
    EXPECT_EQ(WritePrivateProfileString("S", "K", nullptr, "none.ini"), TRUE);
    EXPECT_FALSE(std::filesystem::exists(workstation.path("drive_c/WINDOWS/none.ini")));
}

TEST_F(PrivateProfileTest, RefusedWritesLeaveTheFileAsItWas) {
    const std::string before = workstation.readFile(QUOVEL_INI);
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        const char* file;
    };
    const Case cases[] = {
        {"a line break in the value", "QVRedir", "From", "Bob\r\n[Evil]", "quovel.ini"},
        {"a line break in the key", "QVRedir", "From\nX", "Bob", "quovel.ini"},
        {"a null section", nullptr, "From", "Bob", "quovel.ini"},
        {"an unmapped drive", "QVRedir", "From", "Bob", "Q:\\quovel.ini"},
        {"a missing folder", "QVRedir", "From", "Bob", "C:\\NOWHERE\\quovel.ini"},
        {"no file name", "QVRedir", "From", "Bob", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, c.file), FALSE) << c.what;
    }
    EXPECT_EQ(workstation.readFile(QUOVEL_INI), before);
    EXPECT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, "quovel.ini"), TRUE)
        << "all null only flushes";
}

TEST_F(PrivateProfileTest, AReadOnlyFileIsNotChanged) {
    const auto file = workstation.path(QUOVEL_INI);
    ::chmod(file.c_str(), 0444);
    const std::string before = workstation.readFile(QUOVEL_INI);
    EXPECT_EQ(WritePrivateProfileString("QVRedir", "From", "Eve", "quovel.ini"), FALSE);
    EXPECT_EQ(workstation.readFile(QUOVEL_INI), before);
}

} // namespace
