// The INI file class: lookups without regard to case, edits that keep every
// other byte of the file, refused names and values, the atomic save.
#include "platform/ini_file.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_workstation.h"

namespace {

using platform::IniFile;

IniFile parsed(std::string_view text) {
    IniFile file;
    file.parse(text);
    return file;
}

constexpr const char* SAMPLE = "; settings of the workstation\r\n"
                               "[QVRedir]\r\n"
                               "RedirectOFF=1\r\n"
                               "  From =  Bob Smith  \r\n"
                               "; a comment inside\r\n"
                               "FaxQueue=FS1/FAXQ\r\n"
                               "\r\n"
                               "[Other]\r\n"
                               "From=other\r\n"
                               "[qvredir]\r\n"
                               "From=second section of the same name\r\n"
                               "PhoneBook=ignored\r\n";

TEST(IniFileTest, LooksUpSectionsAndKeysWithoutRegardToCase) {
    const IniFile file = parsed(SAMPLE);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"QVRedir", "RedirectOff", "1"},
        {"qvredir", "REDIRECTOFF", "1"},
        {"QVRedir", "From", "Bob Smith"},     // blanks around key and value trimmed
        {" QVRedir ", " from ", "Bob Smith"}, // and around the names asked for
        {"Other", "From", "other"},
        {"QVRedir", "PhoneBook", std::nullopt}, // only the first section of a name counts
        {"QVRedir", "; a comment inside", std::nullopt},
        {"Missing", "From", std::nullopt},
        {"QVRedir", "Missing", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file.get(c.section, c.key), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(file.get("QVRedir", "Missing", "fallback"), "fallback");
    EXPECT_TRUE(file.hasSection("OTHER"));
    EXPECT_EQ(file.sections(), (std::vector<std::string>{"QVRedir", "Other"}));
    EXPECT_EQ(file.keys("qvredir"), (std::vector<std::string>{"RedirectOFF", "From", "FaxQueue"}));
    EXPECT_EQ(file.text(), SAMPLE) << "parsing alone changes nothing";
}

TEST(IniFileTest, TheFirstOfTwoEqualKeysCounts) {
    const IniFile file = parsed("[S]\nKey=first\nKEY=second\n");
    EXPECT_EQ(file.get("S", "key"), "first");
    EXPECT_EQ(file.keys("S"), (std::vector<std::string>{"Key"}));
}

TEST(IniFileTest, EditsTouchOnlyTheirLine) {
    struct Case {
        const char* what;
        std::function<bool(IniFile&)> edit;
        std::string expected;
    };
    const std::string head = "; settings of the workstation\r\n[QVRedir]\r\n";
    const Case cases[] = {
        {"replace keeps the key's spelling",
         [](IniFile& f) { return f.set("qvredir", "redirectoff", "0"); },
         head + "RedirectOFF=0\r\n  From =  Bob Smith  \r\n; a comment inside\r\n"
                "FaxQueue=FS1/FAXQ\r\n\r\n[Other]\r\nFrom=other\r\n"
                "[qvredir]\r\nFrom=second section of the same name\r\nPhoneBook=ignored\r\n"},
        {"a new key goes after the last key of its section",
         [](IniFile& f) { return f.set("QVRedir", "AutoSave", " 3 "); },
         head + "RedirectOFF=1\r\n  From =  Bob Smith  \r\n; a comment inside\r\n"
                "FaxQueue=FS1/FAXQ\r\nAutoSave=3\r\n\r\n[Other]\r\nFrom=other\r\n"
                "[qvredir]\r\nFrom=second section of the same name\r\nPhoneBook=ignored\r\n"},
        {"remove a key", [](IniFile& f) { return f.remove("QVREDIR", "from"); },
         head + "RedirectOFF=1\r\n; a comment inside\r\n"
                "FaxQueue=FS1/FAXQ\r\n\r\n[Other]\r\nFrom=other\r\n"
                "[qvredir]\r\nFrom=second section of the same name\r\nPhoneBook=ignored\r\n"},
        {"remove a section with its lines", [](IniFile& f) { return f.removeSection("other"); },
         head + "RedirectOFF=1\r\n  From =  Bob Smith  \r\n; a comment inside\r\n"
                "FaxQueue=FS1/FAXQ\r\n\r\n"
                "[qvredir]\r\nFrom=second section of the same name\r\nPhoneBook=ignored\r\n"},
        {"a new section at the end, after a blank line",
         [](IniFile& f) { return f.set("New", "Key", "value"); },
         std::string(SAMPLE) + "\r\n[New]\r\nKey=value\r\n"},
    };
    for (const Case& c : cases) {
        IniFile file = parsed(SAMPLE);
        EXPECT_TRUE(c.edit(file)) << c.what;
        EXPECT_EQ(file.text(), c.expected) << c.what;
    }
}

TEST(IniFileTest, RemovingWhatIsNotThereChangesNothing) {
    IniFile file = parsed(SAMPLE);
    EXPECT_FALSE(file.remove("QVRedir", "Missing"));
    EXPECT_FALSE(file.remove("Missing", "From"));
    EXPECT_FALSE(file.removeSection("Missing"));
    EXPECT_EQ(file.text(), SAMPLE);
}

TEST(IniFileTest, NewLinesFollowTheFileOrTheChosenEnding) {
    IniFile lf = parsed("[A]\nx=1");
    ASSERT_TRUE(lf.set("A", "y", "2"));
    EXPECT_EQ(lf.text(), "[A]\nx=1\ny=2\n") << "a last line without an ending gets one";

    IniFile dos("\r\n");
    ASSERT_TRUE(dos.set("QVRedir", "From", "Bob"));
    ASSERT_TRUE(dos.set("QVRedir", "AutoSave", "1"));
    EXPECT_EQ(dos.text(), "[QVRedir]\r\nFrom=Bob\r\nAutoSave=1\r\n");
}

TEST(IniFileTest, ACarriageReturnAtTheEndOfTheFileEndsTheLastLine) {
    // Files whose last line is cut inside its DOS line ending: the value of
    // x read, and what adding y after that line makes of the file.
    struct Case {
        const char* text;
        const char* newline;
        const char* x;
        const char* afterAdding;
    };
    const Case cases[] = {
        {"[A]\r\nx=1\r", "\r\n", "1", "[A]\r\nx=1\r\ny=2\r\n"},
        {"[A]\nx=1\r", "\n", "1", "[A]\nx=1\ny=2\n"},
        {"[A]\r", "\r\n", "-", "[A]\r\ny=2\r\n"},
        // Two carriage returns at the end: the first is the line's own text.
        {"[A]\nx=1\r\r", "\n", "1\r", "[A]\nx=1\r\r\ny=2\n"},
        {"\r\r", "\n", "-", "\r\r\n\n[A]\ny=2\n"},
        {"\n[\r\r", "\n", "-", "\n[\r\r\n\n[A]\ny=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        IniFile file(c.newline);
        file.parse(c.text);
        EXPECT_EQ(file.text(), c.text) << "kept byte for byte";
        EXPECT_EQ(file.get("A", "x", "-"), c.x);
        ASSERT_TRUE(file.set("A", "y", "2"));
        EXPECT_EQ(file.text(), c.afterAdding);
        const IniFile reread = parsed(file.text());
        EXPECT_EQ(reread.get("A", "x", "-"), c.x) << "reads back the same";
        EXPECT_EQ(reread.get("A", "y", "-"), "2");
    }
}

TEST(IniFileTest, RefusesWhatWouldNotReadBackAsItself) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"S", "Key", "two\nlines"}, {"S", "Key", "carriage\rreturn"},
        {"S\n[T]", "Key", "v"},     {"S]x", "Key", "v"},
        {"", "Key", "v"},           {"S", "", "v"},
        {"S", "a=b", "v"},          {"S", "[T]", "v"},
        {"S", ";comment", "v"},     {"S", "new\nline", "v"},
    };
    for (const Case& c : cases) {
        IniFile file = parsed("[S]\nKey=old\n");
        EXPECT_FALSE(file.set(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(file.text(), "[S]\nKey=old\n");
    }
}

TEST(IniFileTest, LoadsAMissingFileAsEmptyAndRefusesAFolder) {
    TempWorkstation workstation;
    IniFile file;
    std::string error;
    ASSERT_TRUE(file.load(workstation.path("missing.ini"), error));
    EXPECT_EQ(file.text(), "");
    EXPECT_FALSE(file.load(workstation.path("drive_c"), error));
    EXPECT_NE(error.find("drive_c"), std::string::npos) << error;
}

TEST(IniFileTest, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    TempWorkstation workstation;
    const auto target = workstation.path("state.ini");
    workstation.writeFile("state.ini", "[A]\nx=1\n");
    ::chmod(target.c_str(), 0640);

    IniFile file;
    std::string error;
    ASSERT_TRUE(file.load(target, error));
    ASSERT_TRUE(file.set("A", "x", "2"));
    ASSERT_TRUE(file.save(target, error)) << error;
    EXPECT_EQ(readHostFile(target), "[A]\nx=2\n");

    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    for (const auto& entry : std::filesystem::directory_iterator(workstation.home())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "temporary file left: " << entry.path();
    }
}

TEST(IniFileTest, SaveIntoAMissingFolderFailsWithAReason) {
    TempWorkstation workstation;
    IniFile file = parsed("[A]\nx=1\n");
    std::string error;
    EXPECT_FALSE(file.save(workstation.path("no/such/folder/file.ini"), error));
    EXPECT_NE(error.find("file.ini"), std::string::npos) << error;
}

} // namespace
