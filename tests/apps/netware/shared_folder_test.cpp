// Several workstations, one server: two workstation homes whose netware.ini
// puts server FS1 in one shared folder, as the README sets them up. They
// share drive F: (the volume) and the fax queue, and use both at once.
#include <cstdio>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

// Starts qvfax from two workstation homes and checks that simultaneous work on files both of them
// write is neither lost nor doubled. SetUp gives each home a netware.ini that differs from the
// other in its User alone, so both resolve FS1 to the same folder under the scratch directory. A
// test first prepares or inspects that state, then lets atOnce start one command many times from
// both homes. Afterwards it reads the shared folder directly and asks the workstations what they
// see. The child processes hand their results back as plain exit statuses.
class SharedFolderTest : public ::testing::Test {
  protected:
    struct Workstation {
        std::string user;
        std::filesystem::path home;
    };

    // The homes must exist before their netware.ini can be written. The server folder is not made
    // here, so a test that needs a directory on the volume makes it itself.
    void SetUp() override {
        for (const Workstation& workstation : workstations) {
            std::filesystem::create_directories(workstation.home);
            writeHostFile(workstation.home / "netware.ini",
                          "[Shell]\nConnections=FS1\n[FS1]\nUser=" + workstation.user +
                              "\nUsers=ALICE,BOB\nGroups=FAX_ADMIN\nFAX_ADMIN=ALICE,BOB\n"
                              "Queues=FAXQ\nVolume.SYS=netware/FS1/SYS\nFolder=" +
                              shared.string() + "\n");
        }
        letter = (scratch.path() / "letter.txt").string();
        writeHostFile(letter, "Dear ACME,\n");
    }

    static ProgramResult qvfax(const Workstation& workstation, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--home", workstation.home.string()});
        return runProgram(QVFAX_BINARY, arguments);
    }
    static std::string succeeds(const Workstation& workstation,
                                const std::vector<std::string>& arguments) {
        const ProgramResult result = qvfax(workstation, arguments);
        EXPECT_EQ(result.exitCode, 0)
            << workstation.user << " " << arguments.front() << ": " << result.err;
        return result.out;
    }

    // Each workstation runs the command `runs` times at once; the exit
    // statuses the body makes of the results, in no order.
    std::vector<int> atOnce(int runs,
                            const std::function<int(const Workstation&, int run)>& body) const {
        // Every child is made before the first finish() below; waiting inside this loop would make
        // the runs take turns and never meet.
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (const Workstation& workstation : workstations) {
            for (int run = 0; run < runs; ++run) {
                // run is copied because the loop counter moves on, while workstation refers to an
                // element of the fixture's own array, which outlives the children.
                children.push_back(std::make_unique<ChildProcess>(
                    [&, run](const ChildProcess::Step&) { return body(workstation, run); }));
            }
        }
        std::vector<int> statuses;
        for (auto& child : children) {
            const ChildProcess::End end = child->finish();
            EXPECT_FALSE(end.killed);
            statuses.push_back(end.status);
        }
        return statuses;
    }

    // Members are initialised in the order they are declared, so scratch has to stay ahead of
    // shared and workstations, which build their paths from it.
    const ScratchFolder scratch{"shared-folder"};
    const std::filesystem::path shared = scratch.path() / "server";
    const Workstation workstations[2] = {{"ALICE", scratch.path() / "alice"},
                                         {"BOB", scratch.path() / "bob"}};
    // The job `send` writes for the run below.
    static std::string jobOf(const Workstation& workstation, int run) {
        // For ALICE and run 3 this is ESC[SALICE, ESC[NACME, ESC[D5550003, ESC[R and then the text
        // that SetUp writes to the letter; the two texts must stay equal.
        return "\x1b[S" + workstation.user + "\x1b[NACME\x1b[D555000" + std::to_string(run) +
               "\x1b[RDear ACME,\n";
    }

    std::string letter;
};

TEST_F(SharedFolderTest, TwoWorkstationsAddToOnePhonebookOnTheSharedDriveAtOnce) {
    const std::string book = "F:\\FAX\\OFFICE";
    // create refuses a DOS path whose folder does not exist, so FAX is made on the host first.
    std::filesystem::create_directories(shared / "netware/FS1/SYS/FAX");
    succeeds(workstations[0], {"phonebook", "--book", book, "create"});
    EXPECT_TRUE(std::filesystem::exists(shared / "netware/FS1/SYS/FAX/OFFICE.pbf"));

    // Two workstations with 10 runs each take 20 IDs. They travel back as exit statuses, which
    // hold no more than 255 on POSIX systems, so Runs cannot grow freely.
    constexpr int Runs = 10;
    const std::vector<int> ids = atOnce(Runs, [&](const Workstation& workstation, int run) {
        const ProgramResult added =
            qvfax(workstation, {"phonebook", "--book", book, "add-person", "--last",
                                workstation.user + std::to_string(run), "--fax", "1"});
        // IDs begin at 1, which leaves 0 free to mean a failed add; stoi stops at the newline
        // behind the printed ID.
        return added.exitCode == 0 ? std::stoi(added.out) : 0;
    });
    const std::set<int> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), ids.size()) << "an ID was handed out twice";
    EXPECT_EQ(distinct.count(0), 0u) << "an add failed";
    EXPECT_EQ(succeeds(workstations[1], {"phonebook", "--book", book, "check"}), "ok\n");
    const nlohmann::json listed = nlohmann::json::parse(
        succeeds(workstations[0], {"phonebook", "--book", book, "list", "--json"}));
    EXPECT_EQ(listed.size(), 2u * Runs);
}

TEST_F(SharedFolderTest, TwoWorkstationsSendToTheSharedQueueAtOnce) {
    for (const Workstation& workstation : workstations) {
        // The index operators refer into a temporary document; server is a copy and so outlives
        // it.
        const nlohmann::json server = nlohmann::json::parse(
            succeeds(workstation, {"netware", "show", "--json"}))["servers"][0];
        EXPECT_EQ(server["folder"], shared.string());
        EXPECT_EQ(server["volumes"][0]["folder"], (shared / "netware/FS1/SYS").string());
    }
    constexpr int Runs = 6;
    const std::vector<int> statuses = atOnce(Runs, [&](const Workstation& workstation, int run) {
        // The letter's bytes as they are, so that each job is known in whole.
        return qvfax(workstation, {"send", "--raw", "--to", "ACME=555000" + std::to_string(run),
                                   "--sender", workstation.user, letter})
            .exitCode;
    });
    EXPECT_EQ(statuses, std::vector<int>(statuses.size(), 0));

    // Every job whole under a number of its own, with the metadata of its
    // own workstation, in the shared folder; none in a workstation's home.
    std::set<std::string> expected;
    for (const Workstation& workstation : workstations) {
        for (int run = 0; run < Runs; ++run) {
            expected.insert(jobOf(workstation, run));
        }
    }
    std::set<std::string> jobs;
    // This counts on a fresh queue that numbers from 1 without gaps: the 12 jobs are 000001.prn to
    // 000012.prn, in whatever order the senders got there.
    for (int number = 1; number <= 2 * Runs; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "%06d.prn", number);
        const std::filesystem::path job = shared / "queues/FS1/FAXQ" / name;
        const std::string bytes = readHostFile(job);
        jobs.insert(bytes);
        const std::string metadata =
            readHostFile(std::filesystem::path(job).replace_extension(".inf"));
        // In ESC[SALICE the name starts at 3 and the next ESC stands at 8, so 5 characters are
        // taken.
        const std::string user = bytes.substr(3, bytes.find('\x1b', 3) - 3); // ESC [S sender
        EXPECT_NE(metadata.find("\nUser=" + user + "\n"), std::string::npos) << job << metadata;
    }
    EXPECT_EQ(jobs, expected) << "a job was lost, broken or overwritten";
    for (const Workstation& workstation : workstations) {
        EXPECT_FALSE(std::filesystem::exists(workstation.home / "queues")) << workstation.user;
        EXPECT_FALSE(std::filesystem::exists(workstation.home / "ports")) << workstation.user;
    }

    // Either workstation lists them all; a job that left the queue keeps its
    // number to itself.
    const nlohmann::json listed =
        nlohmann::json::parse(succeeds(workstations[1], {"queue", "list", "FS1/FAXQ", "--json"}));
    EXPECT_EQ(listed[0]["jobs"].size(), 2u * Runs);
    // Job 12, the highest number, is removed; the next send must become 13 and not take 12 again.
    succeeds(workstations[0], {"queue", "rm", "FS1/FAXQ/" + std::to_string(2 * Runs)});
    const std::string sent = succeeds(workstations[1], {"send", "--to", "5551234", letter});
    EXPECT_NE(sent.find("queued as FS1/FAXQ/" + std::to_string(2 * Runs + 1) + " "),
              std::string::npos)
        << sent;
}

} // namespace
