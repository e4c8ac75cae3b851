// Many handles on one pair: each sees what the others changed, writers
// take turns, a writer that cannot get the lock in time fails cleanly, and
// processes adding, linking and deleting at once leave a sound pair with
// every change they reported.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "child_process.h"
#include "phonebook/store_switches.h"
#include "phonebook_fixture.h"

namespace {

using Ids = std::vector<WORD>;

std::string LastNameOf(const PersonRecord& person) {
    return std::string(person.LastName, strnlen(person.LastName, sizeof person.LastName));
}

class ConcurrencyTest : public PhoneBookTest {
  protected:
    void TearDown() override {
        SetPhoneBookLockWait(0);
        PhoneBookTest::TearDown();
    }
};

TEST_F(ConcurrencyTest, EachHandleTakesInWhatTheOthersChanged) {
    PhoneBookHandle* first = Create();
    const WORD smith = AddPerson(first, "Smith");
    PhoneBookHandle* second = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(second, nullptr);
    const WORD jones = AddPerson(first, "Jones");
    const WORD sales = AddGroup(first, "Sales");
    EXPECT_EQ(PersonOrdinals(second), (Ids{smith})) << "counts are taken in at each operation";
    PersonRecord jonesRead = {};
    jonesRead.Id = jones;
    EXPECT_EQ(ReadPerson(second, FALSE, &jonesRead, nullptr), 0);
    EXPECT_EQ(PersonOrdinals(second), (Ids{smith, jones}));
    const WORD brown = AddPerson(second, "Brown");
    EXPECT_GT(brown, sales) << "no ID is handed out twice";
    EXPECT_EQ(AddGroupMembers(second, sales, 2, Ids{smith, brown}.data()), 2);
    EXPECT_EQ(DeletePerson(first, smith), 0);
    EXPECT_EQ(Members(second, sales), (Ids{brown}));
    EXPECT_EQ(PersonOrdinals(first), (Ids{brown, jones}))
        << "the last took the deleted one's place";
}

TEST_F(ConcurrencyTest, AWriterThatCannotGetTheLockFailsCleanly) {
    Create();
    ClosePhoneBook(&PhoneBookTable[0]);
    ChildProcess holder([](const ChildProcess::Step& step) {
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        if (book == nullptr || !BeginPhoneBookChange(book)) {
            return 1;
        }
        PersonRecord person = Person("Held");
        WritePerson(book, &person);
        step.reached();
        return EndPhoneBookChange(book, TRUE) ? 0 : 2;
    });
    ASSERT_TRUE(holder.awaitStep());
    SetPhoneBookLockWait(50);
    PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
    EXPECT_EQ(book, nullptr) << "a reader waits for the writer too";
    EXPECT_EQ(PhoneBookOpenFault(), PhoneBookFaultBusy);
    holder.proceed();
    SetPhoneBookLockWait(0);
    book = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(holder.finish().status, 0);

    ChildProcess second([](const ChildProcess::Step& step) {
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        if (book == nullptr || !BeginPhoneBookChange(book)) {
            return 1;
        }
        step.reached();
        return EndPhoneBookChange(book, FALSE) ? 2 : 0;
    });
    ASSERT_TRUE(second.awaitStep());
    SetPhoneBookLockWait(50);
    const std::string before = DataBytes();
    PersonRecord person = Person("Late");
    EXPECT_EQ(WritePerson(book, &person), 1);
    EXPECT_EQ(PhoneBookFault(book), PhoneBookFaultBusy);
    EXPECT_EQ(person.Id, 0) << "no ID is handed out for a write that failed";
    EXPECT_EQ(DataBytes(), before);
    second.proceed();
    SetPhoneBookLockWait(0);
    EXPECT_EQ(WritePerson(book, &person), 0) << "once the lock is free";
    EXPECT_EQ(PhoneBookFault(book), PhoneBookFaultNone);
    EXPECT_EQ(second.finish().status, 0);
    EXPECT_EQ(PersonOrdinals(book).size(), 2u);
}

// What one process did and reported: its log has one line per operation
// that succeeded ("add NAME ID", "link GROUP NAME", "delete NAME") and
// ends with "failed N".
int RunWorker(const char* bookPath, int worker, WORD group, const std::filesystem::path& log) {
    std::ofstream out(log);
    PhoneBookHandle* book = OpenPhoneBook(bookPath, OF_READWRITE);
    if (book == nullptr) {
        return 1;
    }
    int failed = 0;
    std::vector<std::pair<std::string, WORD>> mine;
    for (int step = 0; step < 24; ++step) {
        const std::string name = "W" + std::to_string(worker) + "-" + std::to_string(step);
        PersonRecord person = Person(name.c_str());
        if (WritePerson(book, &person) != 0) {
            ++failed;
            continue;
        }
        out << "add " << name << ' ' << person.Id << '\n';
        mine.emplace_back(name, person.Id);
        if (step % 3 == 1) {
            if (AddGroupMembers(book, group, 1, &person.Id) == 1) {
                out << "link " << group << ' ' << name << '\n';
            } else {
                ++failed;
            }
        }
        if (step % 4 == 3) {
            const auto& [oldName, oldId] = mine[mine.size() - 2];
            if (DeletePerson(book, oldId) == 0) {
                out << "delete " << oldName << '\n';
            } else {
                ++failed;
            }
        }
    }
    out << "failed " << failed << '\n';
    ClosePhoneBook(book);
    return 0;
}

TEST_F(ConcurrencyTest, ProcessesChangingOnePairAtOnceLoseNothing) {
    PhoneBookHandle* book = Create();
    const WORD groups[] = {AddGroup(book, "Even"), AddGroup(book, "Odd")};
    ClosePhoneBook(book);
    constexpr int Workers = 6;
    std::vector<std::unique_ptr<ChildProcess>> workers;
    for (int worker = 0; worker < Workers; ++worker) {
        const auto log = workstation.path("worker" + std::to_string(worker) + ".log");
        const WORD group = groups[worker % 2];
        workers.push_back(
            std::make_unique<ChildProcess>([worker, group, log](const ChildProcess::Step&) {
                return RunWorker(BookPath, worker, group, log);
            }));
    }
    for (auto& worker : workers) {
        EXPECT_EQ(worker->finish().status, 0);
    }

    std::map<std::string, WORD> added;
    std::set<std::string> deleted;
    std::multimap<WORD, std::string> linked;
    for (int worker = 0; worker < Workers; ++worker) {
        std::istringstream log(workstation.readFile("worker" + std::to_string(worker) + ".log"));
        std::string verb;
        while (log >> verb) {
            if (verb == "add") {
                std::string name;
                WORD id;
                log >> name >> id;
                EXPECT_TRUE(added.emplace(name, id).second) << name;
            } else if (verb == "link") {
                WORD group;
                std::string name;
                log >> group >> name;
                linked.emplace(group, name);
            } else if (verb == "delete") {
                std::string name;
                log >> name;
                deleted.insert(name);
            } else {
                int failed;
                log >> failed;
                EXPECT_EQ(failed, 0) << "worker " << worker;
            }
        }
    }
    EXPECT_EQ(added.size(), Workers * 24u);

    book = OpenPhoneBook(BookPath, OF_READWRITE);
    ASSERT_NE(book, nullptr);
    std::map<std::string, WORD> present;
    for (WORD id : PersonOrdinals(book)) {
        PersonRecord person = {};
        person.Id = id;
        ASSERT_EQ(ReadPerson(book, FALSE, &person, nullptr), 0);
        present.emplace(LastNameOf(person), id);
    }
    for (const auto& [name, id] : added) {
        if (deleted.count(name) != 0) {
            EXPECT_EQ(present.count(name), 0u) << name << " was deleted";
        } else {
            EXPECT_EQ(present[name], id) << name << " was added";
        }
    }
    EXPECT_EQ(present.size(), added.size() - deleted.size());
    for (WORD group : groups) {
        std::set<WORD> members;
        for (WORD id : Members(book, group)) {
            members.insert(id);
        }
        for (auto [link, end] = linked.equal_range(group); link != end; ++link) {
            if (deleted.count(link->second) == 0) {
                EXPECT_EQ(members.count(added[link->second]), 1u) << link->second;
            }
        }
    }
    // TearDown checks the pair: sound, every ID once.
}

} // namespace
