// A server's folder (Folder= in netware.ini): where its volumes and queues
// live, and the drives of workstation.ini that name its volumes, which
// follow it there.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/network.h"
#include "nwshell/queue_jobs.h"
#include "nwshell/shell.h"
#include "platform/dos_namespace.h"
#include "platform/session.h"
#include "scratch_folder.h"
#include "win/gdi.h"

namespace {

using nwshell::network;

// Restarts the workstation session with different Folder= settings and checks where a server's
// volume, its queues and the drive naming that volume end up. The fixture edits the network text
// and begins a new session, because the settings are read at session start. The tests then compare
// the server list, the folders on disk, the drive roots and the reported problems. Problems are
// matched as whole messages, so a change of wording fails a test.
bool hasProblem(const std::string& text) {
    const auto& problems = network().problems;
    return std::find(problems.begin(), problems.end(), text) != problems.end();
}

class ServerFolderTest : public NetworkTest {
  protected:
    // The two-server network with FS1's folder given (nothing: no Folder=).
    void useFolder(const std::string& folder) {
        // The line goes in just before the [FS2] header, which makes it the last line of FS1's
        // section. The text must contain [FS2]: otherwise find gives npos and replace throws
        // std::out_of_range.
        std::string text = TwoServerNetwork;
        if (!folder.empty()) {
            text.replace(text.find("[FS2]"), 5, "Folder=" + folder + "\n[FS2]");
        }
        useNetwork(text);
    }

    const ScratchFolder shared{"shared"};
};

TEST_F(ServerFolderTest, VolumesQueuesAndTheDriveOfAVolumeFollowTheServersFolder) {
    struct Case {
        const char* what;
        std::string folder;
        std::filesystem::path expected;
    };
    // office/../net must come out as net below the home with the detour resolved, because paths
    // are compared name by name.
    const Case cases[] = {
        {"no folder: the home", "", workstation.home()},
        {"relative to the home", "office/../net", workstation.path("net")},
        {"absolute, shared", shared.path().string(), shared.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFolder(c.folder);
        // front() is evaluated only when the check fails, so it is not called on an empty list.
        EXPECT_TRUE(network().problems.empty()) << network().problems.front();
        const nwshell::Server& fs1 = *nwshell::serverNamed("FS1");
        EXPECT_EQ(fs1.folder, c.expected);
        ASSERT_EQ(fs1.volumes.size(), 1u);
        EXPECT_EQ(fs1.volumes[0].folder, c.expected / "netware/FS1/SYS");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected / "netware/FS1/SYS"));
        EXPECT_EQ(platform::driveRoot('F'), c.expected / "netware/FS1/SYS") << "F=FS1/SYS:";
        EXPECT_EQ(nwshell::queueFolder("FS1", "FAXQ"), c.expected / "queues/FS1/FAXQ");
        EXPECT_EQ(nwshell::serverNamed("FS2")->folder, workstation.home());
        EXPECT_EQ(nwshell::queueFolder("FS2", "FAX2"), workstation.path("queues/FS2/FAX2"));
        EXPECT_EQ(nwshell::queueFolder("FS9", "FAXQ"), workstation.path("queues/FS9/FAXQ"))
            << "a server not attached: in the home";

        // A job printed to a captured port reaches the queue in that folder,
        // and the queue's reader finds it there.
        DWORD queue = 0;
        ASSERT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "FAXQ", &queue), NW_SUCCESS);
        // Capture 0 is LPT1: and connection 1 is FS1. The capture has to run before the job is
        // opened on LPT1:, and it ends after the job is closed.
        ASSERT_EQ(NwShellSetCaptureQueue(0, 1, queue), NW_SUCCESS);
        ASSERT_EQ(NwShellStartCapture(0), NW_SUCCESS);
        const HPJOB job = OpenJob("LPT1:", "letter.txt", 0);
        ASSERT_EQ(WriteSpool(job, "fax", 3), 3);
        ASSERT_EQ(CloseJob(job), 1);
        ASSERT_EQ(NwShellEndCapture(0), NW_SUCCESS);
        const auto jobs = nwshell::queueJobs("FS1", "FAXQ");
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().file.parent_path(), c.expected / "queues/FS1/FAXQ");
        EXPECT_EQ(readHostFile(jobs.back().file), "fax");
        EXPECT_EQ(jobs.back().name, "letter.txt");
    }
}

TEST_F(ServerFolderTest, ADriveOfAVolumeThatIsNotThereStaysUnmappedAndIsReported) {
    // F: differs from FS1/SYS: in case alone, G: names an unknown server, H: a known server
    // without that volume, and I: a plain folder. So two of the five lines are reported.
    workstation.writeFile("workstation.ini", "[Drives]\nC=drive_c\nF=fs1/sys:\nG=FS9/SYS:\n"
                                             "H=FS2/SYS:\nI=netware/FS1/SYS\n");
    restartSession();
    EXPECT_EQ(platform::driveRoot('F'), workstation.path("netware/FS1/SYS"))
        << "names without regard to case";
    EXPECT_EQ(platform::driveRoot('G'), std::nullopt);
    EXPECT_EQ(platform::driveRoot('H'), std::nullopt);
    EXPECT_TRUE(hasProblem("drive G: (FS9/SYS:) is not mapped: the server FS9 is not attached"));
    EXPECT_TRUE(hasProblem("drive H: (FS2/SYS:) is not mapped: the server FS2 has no volume SYS"));
    EXPECT_EQ(network().problems.size(), 2u);
    // A folder, as earlier homes map F:, stays where it is, whatever the server's folder.
    useFolder(shared.path().string());
    // I: names the folder F: had until now, but as a path relative to the home it does not move
    // with the server.
    EXPECT_EQ(platform::driveRoot('I'), workstation.path("netware/FS1/SYS"));
    EXPECT_EQ(platform::driveRoot('F'), shared.path() / "netware/FS1/SYS");
}

} // namespace
