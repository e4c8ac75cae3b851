// The DOS namespace: resolution without regard to case, the case of new
// names, no climbing above a drive's root, unmapped drives, and DOS paths
// for host paths.
#include "platform/dos_namespace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "temp_workstation.h"

namespace {

class DosNamespaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        workstation.writeFile("drive_c/Quovel/Phone.PBF", "");
        workstation.writeFile("drive_c/WINDOWS/quovel.ini", "");
    }

    std::filesystem::path drive(const std::string& relative) const {
        return workstation.path("drive_c") / relative;
    }

    TempWorkstation workstation;
};

TEST_F(DosNamespaceTest, PathsResolveWithoutRegardToCase) {
    struct Case {
        const char* dos;
        std::string expected; // below drive_c, "" for the root
    };
    const Case cases[] = {
        {"C:\\QUOVEL\\PHONE.PBF", "Quovel/Phone.PBF"},
        {"c:\\quovel\\phone.pbf", "Quovel/Phone.PBF"},
        {"C:/Quovel/Phone.pbf", "Quovel/Phone.PBF"},
        {"\\quovel\\phone.pbf", "Quovel/Phone.PBF"}, // the current drive is C:
        {"quovel\\phone.pbf", "Quovel/Phone.PBF"},   // its current directory the root
        {"C:QUOVEL\\PHONE.PBF", "Quovel/Phone.PBF"},
        {"C:\\QUOVEL\\\\.\\PHONE.PBF", "Quovel/Phone.PBF"},
        {"C:\\WINDOWS\\..\\QUOVEL\\PHONE.PBF", "Quovel/Phone.PBF"},
        {"C:\\QUOVEL\\NEW.IDX", "Quovel/NEW.IDX"}, // a new name keeps its case
        {"C:\\quovel\\New.Idx", "Quovel/New.Idx"},
        {"C:\\..\\..\\WINDOWS\\QUOVEL.INI", "WINDOWS/quovel.ini"}, // never above the root
        {"C:\\WINDOWS\\..\\..\\..", ""},
        {"C:\\", ""},
        {"C:", ""},
    };
    for (const Case& c : cases) {
        const auto host = platform::hostPath(c.dos);
        ASSERT_TRUE(host.has_value()) << c.dos;
        EXPECT_EQ(*host, c.expected.empty() ? workstation.path("drive_c") : drive(c.expected))
            << c.dos;
    }
}

TEST_F(DosNamespaceTest, WhatDoesNotResolve) {
    const char* paths[] = {
        "Q:\\FILE.TXT",             // drive not mapped
        "1:\\FILE.TXT",             // not a drive letter
        "C:\\MISSING\\FILE.TXT",    // a folder on the way is missing
        "C:\\QUOVEL\\PHONE.PBF\\X", // a file is not a folder
        "C:\\QUOVEL\\*.PBF",        // wildcards
        "C:\\QUOVEL\\A?.PBF",
        "C:\\QUO<VEL\\X",
        "C:\\QUOVEL\\A:B",
        "C:\\QUOVEL\\A|B",
        "",
    };
    for (const char* path : paths) {
        EXPECT_EQ(platform::hostPath(path), std::nullopt) << path;
    }
}

TEST_F(DosNamespaceTest, TheExactNameWinsOverOneThatDiffersInCase) {
    workstation.writeFile("drive_c/Quovel/phone.pbf", "");
    EXPECT_EQ(platform::hostPath("C:\\QUOVEL\\phone.pbf"), drive("Quovel/phone.pbf"));
    EXPECT_EQ(platform::hostPath("C:\\QUOVEL\\Phone.PBF"), drive("Quovel/Phone.PBF"));
    EXPECT_EQ(platform::hostPath("C:\\QUOVEL\\PHONE.PBF"), drive("Quovel/Phone.PBF"))
        << "otherwise the first in name order";
}

// The names of a folder that has not changed for a while are kept between
// lookups; every change of its entries must still be seen at the next one.
TEST_F(DosNamespaceTest, AMissingNameIsLookedForAgainAfterTheFolderChanges) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the folder settles
    struct Step {
        const char* made;    // made below drive_c before the lookup, or nullptr
        const char* removed; // removed below drive_c before the lookup, or nullptr
        std::string expected;
    };
    const Step steps[] = {
        {nullptr, nullptr, "Quovel/PHONE.JNL"},
        {nullptr, nullptr, "Quovel/PHONE.JNL"}, // nothing changed
        {"Quovel/phone.jnl", nullptr, "Quovel/phone.jnl"},
        {"Quovel/Phone.Jnl", nullptr, "Quovel/Phone.Jnl"}, // first in name order
        {nullptr, "Quovel/Phone.Jnl", "Quovel/phone.jnl"},
        {nullptr, "Quovel/phone.jnl", "Quovel/PHONE.JNL"},
    };
    for (const Step& step : steps) {
        if (step.made != nullptr) {
            workstation.writeFile(std::string("drive_c/") + step.made, "");
        }
        if (step.removed != nullptr) {
            std::filesystem::remove(drive(step.removed));
        }
        EXPECT_EQ(platform::hostPath("C:\\QUOVEL\\PHONE.JNL"), drive(step.expected))
            << (step.made != nullptr ? step.made : "")
            << (step.removed != nullptr ? step.removed : "");
    }
}

TEST_F(DosNamespaceTest, MappingAndUnmappingDrives) {
    platform::mapDrive('g', workstation.path("drive_c/Quovel"));
    EXPECT_EQ(platform::hostPath("G:\\phone.pbf"), drive("Quovel/Phone.PBF"));
    EXPECT_EQ(platform::hostPath("G:\\..\\WINDOWS"), drive("Quovel/WINDOWS"))
        << "G:'s root is its folder";
    platform::unmapDrive('G');
    EXPECT_EQ(platform::hostPath("G:\\phone.pbf"), std::nullopt);
    EXPECT_EQ(platform::driveRoot('?'), std::nullopt);
}

TEST_F(DosNamespaceTest, DosPathsForHostPaths) {
    EXPECT_EQ(platform::dosPathFor(drive("Quovel/Phone.PBF")), "C:\\Quovel\\Phone.PBF");
    EXPECT_EQ(platform::dosPathFor(drive("")), "C:\\");
    platform::mapDrive('F', workstation.path("volume"));
    EXPECT_EQ(platform::dosPathFor(workstation.path("volume/FAX/new.pbf")), "F:\\FAX\\new.pbf");
    EXPECT_EQ(platform::dosPathFor(workstation.path("drive_c/./Quovel/../WINDOWS")), "C:\\WINDOWS");

    // Outside every drive: a drive is mapped to the folder, from Z: down.
    workstation.writeFile("outside/letter.txt", "hello");
    workstation.writeFile("elsewhere/other.txt", "");
    EXPECT_EQ(platform::dosPathFor(workstation.path("outside/letter.txt")), "Z:\\letter.txt");
    EXPECT_EQ(platform::driveRoot('Z'), workstation.path("outside"));
    EXPECT_EQ(platform::dosPathFor(workstation.path("outside/letter.txt")), "Z:\\letter.txt")
        << "the same folder keeps its drive";
    EXPECT_EQ(platform::dosPathFor(workstation.path("elsewhere")), "Y:\\");
    EXPECT_EQ(platform::hostPath("Z:\\LETTER.TXT"), workstation.path("outside/letter.txt"));
}

TEST_F(DosNamespaceTest, AHostNameThatIsNoDosNameHasNoDosPath) {
    workstation.writeFile("drive_c/odd:name/x.txt", "");
    EXPECT_EQ(platform::dosPathFor(workstation.path("drive_c/odd:name/x.txt")), std::nullopt);
    EXPECT_EQ(platform::driveRoot('Z'), std::nullopt) << "no drive mapped for nothing";
}

TEST_F(DosNamespaceTest, ADriveIsMappedOnlyWhileALetterIsFree) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!platform::driveRoot(letter)) {
            platform::mapDrive(letter, workstation.path("drive_c/WINDOWS"));
        }
    }
    workstation.writeFile("outside/letter.txt", "");
    EXPECT_EQ(platform::dosPathFor(workstation.path("outside/letter.txt")), std::nullopt);
}

} // namespace
