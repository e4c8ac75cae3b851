// The workstation session: the default home, a new home's defaults, the
// settings of workstation.ini, the hooks, and one session after another.
#include "platform/session.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos_namespace.h"
#include "temp_workstation.h"

namespace {

// Sets (or with a null value, removes) environment variables for a scope.
class ScopedVariables {
  public:
    explicit ScopedVariables(std::vector<std::pair<std::string, const char*>> variables) {
        for (const auto& [name, value] : variables) {
            const char* old = std::getenv(name.c_str());
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
        }
    }
    ~ScopedVariables() {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SessionTest, TheDefaultHomeFollowsOptionThenEnvironment) {
    struct Case {
        std::optional<std::filesystem::path> requested;
        const char* qvfaxHome;
        const char* dataHome;
        const char* home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/given", "/env", "/data", "/user", "/given"},
        {std::nullopt, "/env", "/data", "/user", "/env"},
        {std::nullopt, "", "/data", "/user", "/data/qvfax"},
        {std::nullopt, nullptr, "/data", "/user", "/data/qvfax"},
        {std::nullopt, nullptr, "relative", "/user", "/user/.local/share/qvfax"},
        {std::nullopt, nullptr, nullptr, "/user", "/user/.local/share/qvfax"},
    };
    for (const Case& c : cases) {
        ScopedVariables variables(
            {{"QVFAX_HOME", c.qvfaxHome}, {"XDG_DATA_HOME", c.dataHome}, {"HOME", c.home}});
        EXPECT_EQ(platform::defaultHome(c.requested), c.expected) << c.expected;
    }
}

TEST(SessionTest, AMissingHomeIsCreatedWithWorkingDefaults) {
    const ScratchFolder parent("home");
    const auto home = parent.path() / "new" / "home";
    std::string error;
    ASSERT_TRUE(platform::startSession(home, error)) << error;
    EXPECT_TRUE(platform::sessionStarted());
    EXPECT_EQ(platform::workstationHome(), home);
    EXPECT_EQ(readHostFile(home / "workstation.ini"),
              "; The workstation: drive letters mapped to folders (relative to this\n"
              "; home) or to a server's volume (SERVER/VOLUME:), the Windows directory,\n"
              "; the code pages.\n"
              "[Drives]\nC=drive_c\nF=FS1/SYS:\n\n"
              "[Windows]\nDirectory=C:\\WINDOWS\n\n"
              "[CodePages]\nOEM=437\nANSI=1252\n");
    EXPECT_TRUE(std::filesystem::is_directory(home / "drive_c" / "WINDOWS"));
    EXPECT_EQ(platform::driveRoot('C'), home / "drive_c");
    // F: is volume SYS of FS1: the network shell maps it, where it runs.
    EXPECT_EQ(platform::networkDrives(),
              (std::vector<platform::NetworkDrive>{{'F', "FS1", "SYS"}}));
    EXPECT_EQ(platform::driveRoot('f'), std::nullopt);
    EXPECT_EQ(platform::workstationSetting("codepages", "oem", ""), "437");
    EXPECT_EQ(platform::workstationSetting("Windows", "Missing", "fallback"), "fallback");
    platform::endSession();
}

TEST(SessionTest, AnExistingWorkstationIniIsReadAsItIs) {
    const ScratchFolder homeFolder("home");
    const ScratchFolder elsewhereFolder("elsewhere");
    const std::filesystem::path& home = homeFolder.path();
    const std::filesystem::path& elsewhere = elsewhereFolder.path();
    writeHostFile(home / "workstation.ini", "[Drives]\nd=disk_d\nE=" + elsewhere.string() +
                                                "\nf=fs2/Vol1:\nG=a/b/c:\nH=:\nI=X/:\n"
                                                "[CodePages]\nOEM=850\n");
    std::string error;
    ASSERT_TRUE(platform::startSession(home, error)) << error;
    EXPECT_EQ(platform::driveRoot('D'), home / "disk_d") << "relative to the home";
    EXPECT_EQ(platform::driveRoot('E'), elsewhere) << "an absolute folder as it is";
    EXPECT_EQ(platform::driveRoot('C'), std::nullopt);
    EXPECT_EQ(platform::networkDrives(),
              (std::vector<platform::NetworkDrive>{{'F', "fs2", "Vol1"}}));
    EXPECT_EQ(platform::driveRoot('F'), std::nullopt) << "left to the network shell";
    // Values that are no SERVER/VOLUME: stay folders, as they always were.
    EXPECT_EQ(platform::driveRoot('G'), home / "a/b/c:");
    EXPECT_EQ(platform::driveRoot('H'), home / ":");
    EXPECT_EQ(platform::driveRoot('I'), home / "X/:");
    EXPECT_EQ(platform::workstationSetting("CodePages", "OEM", ""), "850");
    EXPECT_FALSE(std::filesystem::exists(home / "drive_c")) << "no defaults over a given file";
    platform::endSession();
}

TEST(SessionTest, AHomeThatCannotBeUsedIsRefusedWithAReason) {
    const ScratchFolder scratch("homes");
    const std::filesystem::path& folder = scratch.path();
    struct Case {
        const char* what;
        std::filesystem::path home;
        std::string settings;
        std::string reason;
    };
    writeHostFile(folder / "plain-file", "x");
    const Case cases[] = {
        {"a file", folder / "plain-file", "", "plain-file"},
        {"a bad drive letter", folder / "bad-letter", "[Drives]\nCC=drive_c\n", "CC"},
        {"a digit for a letter", folder / "digit", "[Drives]\n1=drive_c\n", "1"},
        {"a drive with no folder", folder / "no-folder", "[Drives]\nC=\n", "C"},
        {"workstation.ini a folder", folder / "ini-folder", "", "workstation.ini"},
    };
    for (const Case& c : cases) {
        if (!c.settings.empty()) {
            std::filesystem::create_directories(c.home);
            writeHostFile(c.home / "workstation.ini", c.settings);
        }
        if (std::string(c.what) == "workstation.ini a folder") {
            std::filesystem::create_directories(c.home / "workstation.ini");
        }
        std::string error;
        EXPECT_FALSE(platform::startSession(c.home, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(platform::sessionStarted()) << c.what;
        EXPECT_EQ(platform::driveRoot('C'), std::nullopt) << c.what << ": no drive left mapped";
    }
}

int startsSeen = 0;
int endsSeen = 0;
std::string settingSeenAtStart;

void countStart() {
    ++startsSeen;
    settingSeenAtStart = platform::workstationSetting("Windows", "Directory", "none");
}
bool driveMappedAtEnd = false;

void countEnd() {
    ++endsSeen;
    driveMappedAtEnd = platform::driveRoot('C').has_value();
}

TEST(SessionTest, HooksRunAtStartAfterTheSettingsAndAtTheEnd) {
    static const bool registered = [] {
        platform::addSessionStartHook(countStart);
        platform::addSessionEndHook(countEnd);
        return true;
    }();
    ASSERT_TRUE(registered);
    const int starts = startsSeen;
    const int ends = endsSeen;
    {
        TempWorkstation workstation;
        EXPECT_EQ(startsSeen, starts + 1);
        EXPECT_EQ(settingSeenAtStart, "C:\\WINDOWS");
        EXPECT_EQ(endsSeen, ends);
    }
    EXPECT_EQ(endsSeen, ends + 1);
    EXPECT_TRUE(driveMappedAtEnd) << "end hooks run before the drives go";
    platform::endSession();
    EXPECT_EQ(endsSeen, ends + 1) << "ending no session runs nothing";
}

TEST(SessionTest, OneSessionAtATimeAndANewOneInAnotherHome) {
    std::filesystem::path firstHome;
    {
        TempWorkstation first;
        firstHome = first.home();
        std::string error;
        EXPECT_FALSE(platform::startSession(firstHome, error));
        EXPECT_NE(error.find("already"), std::string::npos) << error;
        ASSERT_TRUE(platform::dosPathFor("/").has_value()); // maps a drive for the session
    }
    EXPECT_FALSE(platform::sessionStarted());
    EXPECT_EQ(platform::workstationSetting("Windows", "Directory", "gone"), "gone");
    TempWorkstation second;
    EXPECT_NE(second.home(), firstHome);
    EXPECT_EQ(platform::driveRoot('C'), second.home() / "drive_c");
    EXPECT_EQ(platform::driveRoot('Z'), std::nullopt) << "drives of the last session forgotten";
}

} // namespace
