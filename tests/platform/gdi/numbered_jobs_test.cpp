// The numbered job store of the port folders and the print queues: numbers
// never given twice (also once a job has left, also by programs storing
// into one folder at once), companions beside their job, and no file ever
// replaced.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "platform/spool.h"
#include "scratch_folder.h"

namespace {

using platform::spool::storeNumberedJob;

std::vector<char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string numbered(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d%s", number, extension);
    return name;
}

class NumberedJobsTest : public ::testing::Test {
  protected:
    // Stores the job with a companion .inf that names it.
    std::filesystem::path store(const std::string& text) const {
        return storeNumberedJob(folder, bytesOf(text), {{".inf", "[Job]\nName=" + text + "\n"}});
    }
    std::filesystem::path file(int number, const char* extension = ".prn") const {
        return folder / numbered(number, extension);
    }

    const ScratchFolder scratch{"numbered"};
    const std::filesystem::path folder = scratch.path() / "queues" / "FS1" / "FAXQ";
};

TEST_F(NumberedJobsTest, ANumberIsNeverGivenAgainOnceItsJobHasLeft) {
    EXPECT_EQ(store("one"), file(1));
    EXPECT_EQ(store("two"), file(2));
    EXPECT_EQ(readHostFile(file(2)), "two");
    EXPECT_EQ(readHostFile(file(2, ".inf")), "[Job]\nName=two\n");

    // The highest job leaves the queue, then every job does.
    std::filesystem::remove(file(2));
    std::filesystem::remove(file(2, ".inf"));
    EXPECT_EQ(store("three"), file(3));
    for (int number : {1, 3}) {
        std::filesystem::remove(file(number));
        std::filesystem::remove(file(number, ".inf"));
    }
    EXPECT_EQ(store("four"), file(4));
    EXPECT_EQ(readHostFile(file(4)), "four");
}

TEST_F(NumberedJobsTest, FilesThatAreThereAreNeverReplaced) {
    // Left by hand or by other programs: a job without its metadata, a
    // metadata file whose job is gone, a job file above them.
    std::filesystem::create_directories(folder);
    writeHostFile(file(1), "old job");
    writeHostFile(file(2, ".inf"), "[Job]\nName=left behind\n");
    EXPECT_EQ(store("next"), file(3)) << "2 is taken by its metadata";
    writeHostFile(file(5), "copied in");
    EXPECT_EQ(store("above"), file(6));

    EXPECT_EQ(readHostFile(file(1)), "old job");
    EXPECT_FALSE(std::filesystem::exists(file(1, ".inf")));
    EXPECT_EQ(readHostFile(file(2, ".inf")), "[Job]\nName=left behind\n");
    EXPECT_FALSE(std::filesystem::exists(file(2)));
    EXPECT_EQ(readHostFile(file(3, ".inf")), "[Job]\nName=next\n");
    EXPECT_FALSE(std::filesystem::exists(file(4))) << "nothing half made under a skipped number";
    EXPECT_FALSE(std::filesystem::exists(file(4, ".inf")));
    EXPECT_EQ(readHostFile(file(6)), "above");
}

TEST_F(NumberedJobsTest, TheLastNumberKeptIsReadWithCare) {
    struct Case {
        const char* kept;
        int expected;
    };
    const Case cases[] = {
        {"000041\n", 42},   // above the jobs there
        {"000002\n", 11},   // below them: above the highest job
        {"12 monkeys", 11}, // not a number: above the highest job
        {"", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeHostFile(file(10), "job ten");
        writeHostFile(folder / ".last-job", c.kept);
        EXPECT_EQ(store("new"), file(c.expected));
        EXPECT_EQ(readHostFile(folder / ".last-job"), numbered(c.expected, "\n"));
    }
}

// Programs storing into one folder at once, as the workstations sharing a
// queue do: each job gets a number of its own and arrives whole with its
// own companion. With the last number unusable (a folder in its place, so
// neither its lock nor its number can be had) the numbers stay distinct.
TEST_F(NumberedJobsTest, ProgramsStoringAtOnceNeverShareANumber) {
    for (bool lastNumberUsable : {true, false}) {
        SCOPED_TRACE(lastNumberUsable ? "with the last number" : "without it");
        std::filesystem::remove_all(folder);
        if (!lastNumberUsable) {
            std::filesystem::create_directories(folder / ".last-job");
        }
        constexpr int Programs = 6;
        constexpr int JobsEach = 10;
        const std::string padding(64 * 1024, '.'); // a half-written job would show
        std::vector<std::unique_ptr<ChildProcess>> programs;
        for (int program = 0; program < Programs; ++program) {
            programs.push_back(std::make_unique<ChildProcess>([&, program](const auto&) {
                for (int job = 0; job < JobsEach; ++job) {
                    const std::string text = "program " + std::to_string(program) + " job " +
                                             std::to_string(job) + padding;
                    if (store(text).empty()) {
                        return 1;
                    }
                }
                return 0;
            }));
        }
        for (auto& program : programs) {
            EXPECT_EQ(program->finish().status, 0);
        }
        std::set<std::string> jobs;
        for (int number = 1; number <= Programs * JobsEach; ++number) {
            const std::string text = readHostFile(file(number));
            EXPECT_TRUE(text.starts_with("program ") && text.ends_with(padding)) << number;
            EXPECT_EQ(readHostFile(file(number, ".inf")), "[Job]\nName=" + text + "\n")
                << "job " << number << " has its own metadata";
            jobs.insert(text);
        }
        EXPECT_EQ(jobs.size(), static_cast<std::size_t>(Programs * JobsEach))
            << "a job was lost or stored twice";
        std::vector<std::string> others;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != ".last-job" && platform::spool::jobFileNumber(entry.path()) == 0 &&
                entry.path().extension() != ".inf") {
                others.push_back(name);
            }
        }
        EXPECT_EQ(others, std::vector<std::string>{}) << "no temporary file is left";
        EXPECT_FALSE(std::filesystem::exists(file(Programs * JobsEach + 1)));
    }
}

} // namespace
