// qvfax phonebook check: passes on sound pairs, names each kind of breach.
#include <algorithm>
#include <functional>

#include "child_process.h"
#include "phonebook/store.h"
#include "phonebook_tool_fixture.h"
#include "platform/faults.h"
#include "platform/session.h"
#include "win/kernel.h"

namespace {

void put16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// Persons 1 (at 12) and 2 (at 442), group 3 (at 872) with member 1.
// Index: 8 (12,1), 14 (442,2), 20 end, 26 (872,3), 32 end.
class CheckTest : public PhoneBookToolTest {
  protected:
    void buildSoundPair() {
        std::filesystem::remove(dataFile());
        std::filesystem::remove(indexFile());
        run({"create"});
        run({"add-person", "--last", "One", "--fax", "1"});
        run({"add-person", "--last", "Two", "--fax", "2"});
        run({"add-group", "G"});
        run({"link", "3", "1"});
    }
};

TEST_F(CheckTest, SoundPairsPass) {
    buildSoundPair();
    EXPECT_EQ(run({"check"}), "ok\n");
    // After growth past one block, deletions and reuse of entries.
    std::string csv = "last,fax,groups\n";
    for (int i = 0; i < 70; ++i) {
        csv += "P" + std::to_string(i) + ",1,G\n";
    }
    EXPECT_EQ(run({"import", file("many.csv", csv)}), "70 added, 0 updated, 0 removed\n");
    const std::string members = run({"members", "3"});
    EXPECT_EQ(std::count(members.begin(), members.end(), '\n'), 71);
    run({"remove", "2"});
    run({"remove", "10"});
    run({"add-group", "H"});
    run({"add-person", "--last", "Late", "--fax", "3"});
    EXPECT_EQ(run({"check"}), "ok\n");
}

TEST_F(CheckTest, AChangeThatNeverFinishedIsRolledBackAndSaidSo) {
    buildSoundPair();
    const std::filesystem::path journal = home / "books" / "Office.jnl";
    file("books/Office.jnl", "the start of a journal whose writer was killed");
    const ProgramResult checked = tool({"check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_NE(checked.out.find("Office.jnl: a change that never finished was rolled back"),
              std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("ok\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(journal));
}

TEST_F(CheckTest, EachKindOfDamageIsNamed) {
    struct Damage {
        const char* breach;
        std::function<void(std::string& data, std::string& index)> apply;
    };
    const Damage damages[] = {
        {"signature 283, not 282", [](std::string& data, std::string&) { put16(data, 0, 283); }},
        {"person section: 2 live entries, but the data file header counts 5",
         [](std::string& data, std::string&) { put16(data, 4, 5); }},
        {"is live (ID 2) behind a free entry",
         [](std::string&, std::string& index) { put16(index, 8 + 4, 0xFFFF); }},
        {"person section: no end entry at its end",
         [](std::string&, std::string& index) { put16(index, 20 + 4, 9); }},
        {"group section: no end entry at its end",
         [](std::string&, std::string& index) { index.resize(index.size() - 6); }},
        {"person 2: data offset 9000 is outside the data file's records",
         [](std::string&, std::string& index) { put16(index, 14, 9000); }},
        {"person 1: the record header at 12 holds kind 1 and ID 1",
         [](std::string& data, std::string&) { put16(data, 12, 1); }},
        {"person 2: BlockCount 40 does not fit the data file",
         [](std::string& data, std::string&) { put16(data, 442 + 6, 40); }},
        {"group 3: LinkCount 2 but 1 occupied link slots",
         [](std::string& data, std::string&) { put16(data, 872 + 4, 2); }},
        {"group 3 lists person 1, but person 1 does not list group 3",
         [](std::string& data, std::string&) {
             put16(data, 12 + 8 + 294, 0xFFFF);
             put16(data, 12 + 4, 0);
         }},
        {"group 3 lists person 2, which is no live person",
         [](std::string& data, std::string&) {
             put16(data, 872 + 8 + 42 + 2, 2);
             put16(data, 872 + 4, 2);
             put16(data, 442 + 2, 0xFFFF);
         }},
        {"person 1: Last name is not terminated within its field",
         [](std::string& data, std::string&) { data.replace(12 + 8 + 2, 20, 20, 'x'); }},
        {"data file: no whole record at offset 1050",
         [](std::string& data, std::string&) { data += "tail"; }},
        {"person 1: its 2 link blocks reach into the person 2 at 442",
         [](std::string& data, std::string&) { put16(data, 12 + 6, 2); }},
        {"data file: DeletedBytes is 5, but the deleted records hold 0 bytes",
         [](std::string& data, std::string&) { put16(data, 8, 5); }},
        {"data file: the deleted person record at 442 has LinkCount 1, not 0",
         [](std::string& data, std::string&) {
             put16(data, 442 + 2, 0xFFFF);
             put16(data, 442 + 4, 1);
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.breach);
        buildSoundPair();
        std::string data = readHostFile(dataFile());
        std::string index = readHostFile(indexFile());
        damage.apply(data, index);
        file("books/Office.pbf", data);
        file("books/Office.idx", index);
        const ProgramResult checked = tool({"check"});
        EXPECT_EQ(checked.exitCode, 1);
        EXPECT_NE(checked.out.find(damage.breach), std::string::npos) << checked.out;
    }
}

} // namespace

namespace {

TEST_F(CheckTest, RepairRebuildsALostOrDamagedIndexFromTheSoundRecords) {
    buildSoundPair();
    const std::string listed = run({"list"});
    const std::string soundData = readHostFile(dataFile());
    const std::string soundIndex = readHostFile(indexFile());

    // A lost index: rebuilt whole; nothing of the data file changes.
    std::filesystem::remove(indexFile());
    EXPECT_EQ(run({"repair"}), "rebuilt the index of " + book + ": 2 persons, 1 group\n");
    EXPECT_EQ(readHostFile(indexFile()), soundIndex);
    EXPECT_EQ(readHostFile(dataFile()), soundData);
    EXPECT_EQ(run({"list"}), listed);

    // A damaged index and data file: person 2's record broken, garbage behind
    // the records; the copies of what was replaced are kept.
    std::string data = soundData + "garbage";
    put16(data, 442 + 8, 77); // the fixed part's ID disagrees with the header
    std::string index = soundIndex;
    put16(index, 8 + 4, 9);
    writeHostFile(dataFile(), data);
    writeHostFile(indexFile(), index);
    EXPECT_EQ(tool({"check"}).exitCode, 1);
    const std::string repaired = run({"check", "--repair"});
    EXPECT_NE(repaired.find("the person record at 442 with ID 2 is damaged and left out"),
              std::string::npos)
        << repaired;
    EXPECT_NE(repaired.find("the 7 bytes behind them are dropped"), std::string::npos) << repaired;
    EXPECT_NE(repaired.find(": 1 person, 1 group; kept " + indexFile().string() + ".bak, " +
                            dataFile().string() + ".bak\n"),
              std::string::npos)
        << repaired;
    EXPECT_EQ(readHostFile(indexFile().string() + ".bak"), index);
    EXPECT_EQ(readHostFile(dataFile().string() + ".bak"), data);
    EXPECT_EQ(run({"check"}), "ok\n");
    EXPECT_EQ(run({"list"}), "1\tperson\tOne\n3\tgroup\t[G]\n");
    EXPECT_EQ(run({"members", "3"}), "1\tperson\tOne\n");
}

// Check reads and never makes: no phonebook is told as list tells it, and
// a lost index points to repair.
TEST_F(CheckTest, AMissingPairOrIndexIsToldAndNothingIsMade) {
    const std::filesystem::path windows = home / "drive_c" / "WINDOWS";
    const ProgramResult fresh = qvfax({"phonebook", "check"});
    EXPECT_EQ(fresh.exitCode, 1);
    EXPECT_EQ(fresh.err, "qvfax: there is no phonebook C:\\WINDOWS\\default.pbf (qvfax phonebook "
                         "create makes an empty one)\n");
    EXPECT_FALSE(std::filesystem::exists(windows / "default.pbf"));
    EXPECT_FALSE(std::filesystem::exists(windows / "default.idx"));
    const ProgramResult named = tool({"check"});
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_EQ(named.err, "qvfax: there is no phonebook " + book +
                             " (qvfax phonebook create makes an empty one)\n");
    EXPECT_EQ(named.err, tool({"list"}).err);

    buildSoundPair();
    std::filesystem::remove(indexFile());
    const ProgramResult lost = tool({"check"});
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_EQ(lost.out, indexFile().string() + ": the index file is missing\n");
    EXPECT_EQ(lost.err,
              "qvfax: " + book + ": 1 breach (qvfax phonebook repair rebuilds the index)\n");
    EXPECT_FALSE(std::filesystem::exists(indexFile()));
}

// A sound pair is left alone; a copy an earlier repair kept is never
// overwritten.
TEST_F(CheckTest, RepairKeepsEveryCopyAndLeavesASoundPairAlone) {
    buildSoundPair();
    const std::string soundIndex = readHostFile(indexFile());
    const std::string bak = indexFile().string() + ".bak";
    const auto damage = [this, &soundIndex](unsigned id) {
        std::string index = soundIndex;
        put16(index, 8 + 4, id);
        writeHostFile(indexFile(), index);
        return index;
    };
    const std::string firstDamage = damage(9);
    EXPECT_NE(run({"repair"}).find("; kept " + bak + "\n"), std::string::npos);
    EXPECT_EQ(run({"check"}), "ok\n");

    const std::filesystem::file_time_type written = std::filesystem::last_write_time(indexFile());
    EXPECT_EQ(run({"repair"}), book + " is sound: nothing to repair\n");
    EXPECT_EQ(std::filesystem::last_write_time(indexFile()), written);
    EXPECT_EQ(readHostFile(bak), firstDamage);
    EXPECT_FALSE(std::filesystem::exists(bak + "2"));

    const std::string secondDamage = damage(10);
    EXPECT_NE(run({"check", "--repair"}).find("; kept " + bak + "2\n"), std::string::npos);
    EXPECT_EQ(readHostFile(bak), firstDamage);
    EXPECT_EQ(readHostFile(bak + "2"), secondDamage);
    EXPECT_EQ(readHostFile(indexFile()), soundIndex);
}

} // namespace

namespace {

// A phonebook on drive C: of the home, which another program (a child
// process with a session of its own on the same home) shares through the
// store, as the library and other workstations do.
class SharedRepairTest : public CheckTest {
  protected:
    static constexpr const char* DosBook = "C:\\OFFICE.PBF";

    void SetUp() override {
        CheckTest::SetUp();
        book = DosBook;
        buildSoundPair();
        soundData = readHostFile(dataFile());
        soundIndex = readHostFile(indexFile());
        listed = run({"list"});
    }
    std::filesystem::path dataFile() const { return home / "drive_c" / "OFFICE.pbf"; }
    std::filesystem::path indexFile() const { return home / "drive_c" / "OFFICE.idx"; }
    std::filesystem::path journal() const { return home / "drive_c" / "OFFICE.jnl"; }

    // In the other program: the store on the shared phonebook.
    PhoneBookHandle* openInChild() const {
        std::string error;
        return platform::startSession(home, error) ? OpenPhoneBook(DosBook, OF_READWRITE) : nullptr;
    }

    // The other program dies in the middle of deleting person 2 (a change
    // of both files), leaving its journal and half of its writes behind.
    void dieInTheMiddleOfAChange() {
        for (int after = 0; after < 100; ++after) {
            ChildProcess child([this, after](const ChildProcess::Step&) {
                PhoneBookHandle* shared = openInChild();
                platform::faults::killAtWrite(after);
                return shared != nullptr && DeletePerson(shared, 2) == 0 ? 0 : 1;
            });
            const ChildProcess::End end = child.finish();
            ASSERT_TRUE(end.killed) << "the change ended before a write past the journal";
            if (std::filesystem::exists(journal()) && readHostFile(dataFile()) != soundData) {
                return;
            }
        }
        FAIL() << "no kill left a journal and a half-changed data file";
    }

    std::string soundData;
    std::string soundIndex;
    std::string listed;
};

TEST_F(SharedRepairTest, AChangeThatNeverFinishedIsRolledBackFirst) {
    ASSERT_NO_FATAL_FAILURE(dieInTheMiddleOfAChange());
    const std::string repaired = run({"repair"});
    EXPECT_EQ(
        repaired.rfind(journal().string() + ": a change that never finished was rolled back\n", 0),
        0u)
        << repaired;
    EXPECT_FALSE(std::filesystem::exists(journal()));
    EXPECT_EQ(readHostFile(dataFile()), soundData) << "the repair worked on the pair as it was";
    EXPECT_EQ(readHostFile(indexFile()), soundIndex);
    EXPECT_EQ(run({"list"}), listed);
}

TEST_F(SharedRepairTest, AJournalThatCannotBeRolledBackIsLeftAloneWithThePair) {
    ASSERT_NO_FATAL_FAILURE(dieInTheMiddleOfAChange());
    std::filesystem::remove(indexFile()); // the journal cannot go back into a lost index
    const std::string halfChanged = readHostFile(dataFile());
    const ProgramResult refused = tool({"repair"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "qvfax: " + journal().string() +
                               ": a change that never finished cannot be rolled back (the index "
                               "file is missing, or the journal does not fit the files); nothing "
                               "was repaired\n");
    EXPECT_TRUE(std::filesystem::exists(journal()));
    EXPECT_EQ(readHostFile(dataFile()), halfChanged);
    EXPECT_FALSE(std::filesystem::exists(indexFile()));
    EXPECT_FALSE(std::filesystem::exists(dataFile().string() + ".bak"));
}

TEST_F(SharedRepairTest, APairAnotherProgramHoldsIsNotRewritten) {
    ChildProcess child([this](const ChildProcess::Step& step) {
        PhoneBookHandle* shared = openInChild();
        if (shared == nullptr || BeginPhoneBookChange(shared) == FALSE) {
            return 1;
        }
        step.reached(); // the pair stays locked until the test lets go
        EndPhoneBookChange(shared, FALSE);
        return 0;
    });
    ASSERT_TRUE(child.awaitStep());
    std::filesystem::remove(indexFile());
    const ProgramResult refused = tool({"repair"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, std::string("qvfax: another program kept the phonebook ") + DosBook +
                               " locked for more than 5 seconds; nothing was repaired; try "
                               "again\n");
    EXPECT_FALSE(std::filesystem::exists(indexFile()));
    child.proceed();
    EXPECT_EQ(child.finish().status, 0);
    run({"repair"});
    EXPECT_EQ(readHostFile(indexFile()), soundIndex);
}

} // namespace
