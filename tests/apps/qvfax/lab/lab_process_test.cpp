// The lab's programs: started in the namespaces asked for, recorded, and
// stopped by their records alone, with every process they forked, even
// when they ignore the request to end; a record whose process has ended
// (its id perhaps given to another process since) stops nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "qvfax/lab/lab_process.h"
#include "qvfax/lab/process_table.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using qvfax::lab::NamespaceChoice;
using qvfax::lab::ProgramLaunch;
using qvfax::lab::RecordedProcess;

// Builds the launch that the tests start from: the script run by /bin/sh in `folder`, a log named
// after the program, and the caller's own mount and network namespaces. Relative file names in a
// script therefore land in the scratch folder, where the test reads them. Tests that need other
// namespaces or arguments replace those fields afterwards.
ProgramLaunch shell(const fs::path& folder, const std::string& name, const std::string& script) {
    return {name,
            {"/bin/sh", "-c", script},
            folder,
            folder / (name + ".log"),
            NamespaceChoice::caller(),
            NamespaceChoice::caller()};
}

// Waits until the file holds `lines` whole lines (the program wrote them).
std::string awaitLine(const fs::path& file, std::size_t lines = 1) {
    // 250 tries 20 ms apart wait about 5 seconds. After that the text is returned as it stands, so
    // the caller's own check fails and shows it.
    for (int tries = 0; tries < 250; ++tries) {
        const std::string text = readHostFile(file);
        // The last character must be a newline, or a line half written would be taken for a whole
        // one.
        if (!text.empty() && text.back() == '\n' &&
            static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) {
            return text;
        }
        usleep(20000);
    }
    return readHostFile(file);
}

TEST(LabProcess, StopEndsTheWholeGroupEvenWhenItIgnoresTheRequest) {
    const ScratchFolder scratch("process");
    // The shell ignores SIGTERM and has a child of its own.
    const RecordedProcess started = qvfax::lab::startProgram(
        shell(scratch.path(), "stubborn", "trap '' TERM; sleep 300 & echo $! > child; wait"),
        scratch.path());
    ASSERT_TRUE(started.running());
    // The record is read back from the folder by name and must agree in both id and start time,
    // since the two together identify a process.
    const std::optional<RecordedProcess> recorded =
        qvfax::lab::recordedProcess(scratch.path(), "stubborn");
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->process, started.process);
    EXPECT_EQ(recorded->startTime, started.startTime);
    // The script writes the id of the background sleep with a newline, so waiting for a whole line
    // keeps stoi from reading part of the number.
    const pid_t child = std::stoi(awaitLine(scratch.path() / "child"));

    // An ignored signal stays ignored in a forked child, so neither the shell nor its sleep ends
    // on SIGTERM. Both have to be ended by force once the 200 ms have passed.
    qvfax::lab::stopRecordedProcess(scratch.path(), *recorded, std::chrono::milliseconds(200));
    EXPECT_FALSE(started.running());
    // A killed process keeps its table entry in state Z until its parent collects it. The sleep is
    // not a child of this test, so both a missing entry and a Z count as ended.
    EXPECT_FALSE(qvfax::lab::processStatus(child).has_value() &&
                 qvfax::lab::processStatus(child)->state != 'Z')
        << "the forked child went with it";
    EXPECT_TRUE(qvfax::lab::liveMembersOfGroup(started.process).empty());
    EXPECT_FALSE(fs::exists(scratch.path() / "stubborn.pid"));
}

TEST(LabProcess, ARecordOfAnotherProcessStopsNothing) {
    const ScratchFolder scratch("process");
    const RecordedProcess started = qvfax::lab::startProgram(
        shell(scratch.path(), "sleeper", "exec sleep 300"), scratch.path());
    // The same id with another start time: the recorded process has ended
    // and its id went to this one.
    const RecordedProcess stale{"stale", started.process, started.startTime + 1};
    EXPECT_FALSE(stale.running());
    qvfax::lab::stopRecordedProcess(scratch.path(), stale);
    // The sleeper has the id that the stale record names and must survive. The next stop, with the
    // true start time, does end it, so the start time alone made the difference.
    EXPECT_TRUE(started.running());
    qvfax::lab::stopRecordedProcess(scratch.path(), started);
    EXPECT_FALSE(started.running());
}

TEST(LabProcess, ARecordAnotherUserWroteIsNotTrusted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    const ScratchFolder scratch("process");
    const RecordedProcess started = qvfax::lab::startProgram(
        shell(scratch.path(), "sleeper", "exec sleep 300"), scratch.path());
    const fs::path record = scratch.path() / "sleeper.pid";
    ASSERT_TRUE(qvfax::lab::recordedProcess(scratch.path(), "sleeper").has_value());
    // The contents stay the same and just the owner changes, so the refusal below can come only
    // from who owns the record.
    ASSERT_EQ(::chown(record.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(qvfax::lab::recordedProcess(scratch.path(), "sleeper").has_value())
        << "a record of the user nobody names no process root stops";
    // The record in memory still works when the file is refused; without this stop the sleep would
    // go on for up to 300 seconds.
    qvfax::lab::stopRecordedProcess(scratch.path(), started);
}

TEST(LabProcess, AProgramThatCannotStartIsNamedWithWhatFailed) {
    const ScratchFolder scratch("process");
    ProgramLaunch missing = shell(scratch.path(), "missing", "");
    missing.arguments = {(scratch.path() / "no-such-program").string()};
    // The exception is caught by hand because its text is checked: it must give the program's
    // name, the step that failed and the system's reason.
    try {
        qvfax::lab::startProgram(missing, scratch.path());
        FAIL() << "started a program that does not exist";
    } catch (const qvfax::lab::LabError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("cannot start missing: running "), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
    // A failed start must not leave a record that a later stop could act on.
    EXPECT_FALSE(qvfax::lab::recordedProcess(scratch.path(), "missing").has_value());
}

TEST(LabProcess, NamespacesBindFoldersAndKeepTheNetworkToLoopback) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "namespaces need root";
    }
    const ScratchFolder scratch("process");
    const fs::path source = scratch.path() / "source";
    const fs::path target = scratch.path() / "target";
    fs::create_directories(source);
    fs::create_directories(target);
    // The marker exists only in the source folder, so seeing it under target proves the binding.
    writeHostFile(source / "marker", "bound\n");

    // "done" is written last, after the network list. Once "seen" has two lines, "net" is complete
    // and can be read without a wait of its own.
    ProgramLaunch first = shell(scratch.path(), "first",
                                "cat target/marker > seen; cat /proc/net/dev > net; "
                                "echo done >> seen; exec sleep 300");
    first.mounts = NamespaceChoice::newMounts({{source, target}});
    first.network = NamespaceChoice::newNetwork();
    const RecordedProcess holder = qvfax::lab::startProgram(first, scratch.path());
    EXPECT_EQ(awaitLine(scratch.path() / "seen", 2), "bound\ndone\n");
    EXPECT_FALSE(fs::exists(target / "marker")) << "the binding stays in the namespace";
    const std::string network = readHostFile(scratch.path() / "net");
    EXPECT_NE(network.find("lo:"), std::string::npos) << network;
    // In /proc/net/dev a colon follows each interface name and the heading lines have none, so the
    // number of colons is the number of interfaces.
    EXPECT_EQ(std::count(network.begin(), network.end(), ':'), 1) << "only loopback: " << network;

    ProgramLaunch joining = shell(scratch.path(), "joining", "cat target/marker > joined");
    // Namespaces are joined through a live process, which is why the first script ends in a long
    // sleep and is stopped only after the second has written its line.
    joining.mounts = NamespaceChoice::of(holder.process);
    joining.network = NamespaceChoice::of(holder.process);
    qvfax::lab::startProgram(joining, scratch.path());
    EXPECT_EQ(awaitLine(scratch.path() / "joined"), "bound\n");
    qvfax::lab::stopRecordedProcess(scratch.path(), holder);
}

} // namespace
