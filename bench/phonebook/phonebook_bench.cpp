// The phonebook store at the largest sizes the tests of its users meet: a
// phonebook of 20,000 persons and 500 groups, and a group of 16,384
// members. Each store figure has a twin named "PlainReads" that reads the
// same bytes from the same files with plain positioned reads (one read per
// piece the store needs, no lookups), measured in the same run, so the
// store's own cost is the difference; an add and a link are measured with
// the journal and without it (the change written straight into the files). The phonebook is checked
// for every invariant of its files once built, so that no figure comes from a damaged pair.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "phonebook/file_format.h"
#include "phonebook/links.h"
#include "phonebook/store.h"
#include "phonebook/store_switches.h"
#include "phonebook_check.h"
#include "platform/faults.h"
#include "platform/session.h"
#include "scratch_folder.h"
#include "win/kernel.h"

namespace {

constexpr const char* BookPath = "C:\\BENCH.PBF";
constexpr WORD PersonTotal = 20000;
constexpr WORD GroupTotal = 500;
constexpr WORD BigGroupSize = 16384;

// One workstation and one phonebook for the whole run, built on first use.
struct Workbench {
    ScratchFolder scratch{"bench"};
    const std::filesystem::path& home = scratch.path();
    std::vector<WORD> persons;
    std::vector<WORD> groups;
    WORD bigGroup = 0;

    Workbench() {
        std::string error;
        if (!platform::startSession(home, error)) {
            std::fprintf(stderr, "cannot start the session: %s\n", error.c_str());
            std::exit(1);
        }
        PhoneBookHandle* book = CreatePhoneBook(BookPath);
        // One change for the whole build, as an import makes it.
        BeginPhoneBookChange(book);
        for (WORD i = 0; i < GroupTotal; ++i) {
            GroupRecord group = {};
            std::snprintf(group.GroupName, sizeof group.GroupName, "Group %u", i);
            WriteGroup(book, &group);
            groups.push_back(group.Id);
        }
        for (WORD i = 0; i < PersonTotal; ++i) {
            PersonRecord person = {};
            std::snprintf(person.LastName, sizeof person.LastName, "Person %u", i);
            std::snprintf(person.FaxNumber, sizeof person.FaxNumber, "555%05u", i);
            WritePerson(book, &person);
            persons.push_back(person.Id);
        }
        bigGroup = groups.back();
        if (!EndPhoneBookChange(book, TRUE)) {
            std::fprintf(stderr, "cannot build the phonebook\n");
            std::exit(1);
        }
        ClosePhoneBook(book);
        requireSoundPair();
    }
    ~Workbench() { platform::endSession(); }

    void requireSoundPair() const {
        const std::vector<std::string> breaches =
            qvfax::phonebook::checkPhoneBookFiles(readHostFile(home / "drive_c" / "BENCH.pbf"),
                                                  readHostFile(home / "drive_c" / "BENCH.idx"));
        for (const std::string& breach : breaches) {
            std::fprintf(stderr, "the phonebook built: %s\n", breach.c_str());
        }
        if (!breaches.empty()) {
            std::exit(1);
        }
    }
};

Workbench& bench() {
    static Workbench workbench;
    return workbench;
}

struct OpenBook {
    PhoneBookHandle* handle;
    OpenBook() : handle(OpenPhoneBook(BookPath, OF_READWRITE)) {}
    ~OpenBook() { ClosePhoneBook(handle); }
    // IDs only grow while a phonebook is open; reopening starts them again
    // behind the highest live one.
    void reopenWhenIdsRunLow() {
        if (handle->NextId > 0xFF00) {
            ClosePhoneBook(handle);
            handle = OpenPhoneBook(BookPath, OF_READWRITE);
        }
    }
};

// The big group with its 16,384 members, linked on first use.
void linkBigGroup(const OpenBook& book) {
    if (ListGroupMembers(book.handle, bench().bigGroup, 0, 0, nullptr) != BigGroupSize) {
        AddGroupMembers(book.handle, bench().bigGroup, BigGroupSize, bench().persons.data());
    }
}

// The files opened for plain reads, with the index entries in memory so
// the plain figures pay for no lookup at all.
struct PlainFiles {
    HFILE data = _lopen("C:\\BENCH.pbf", OF_READ | OF_SHARE_DENY_NONE);
    HFILE index = _lopen("C:\\BENCH.idx", OF_READ | OF_SHARE_DENY_NONE);
    ~PlainFiles() {
        _lclose(data);
        _lclose(index);
    }
    void readAt(HFILE file, DWORD offset, void* buffer, UINT count) const {
        _llseek(file, static_cast<LONG>(offset), FILE_BEGIN);
        benchmark::DoNotOptimize(_lread(file, buffer, count));
    }
    // A DOS read takes at most 0xFFFF bytes: a longer stretch in pieces.
    void readLongAt(HFILE file, DWORD offset, void* buffer, DWORD count) const {
        constexpr DWORD Piece = 0xF000;
        for (DWORD done = 0; done < count; done += Piece) {
            readAt(file, offset + done, static_cast<BYTE*>(buffer) + done,
                   static_cast<UINT>(count - done < Piece ? count - done : Piece));
        }
    }
    void writeAt(HFILE file, DWORD offset, const void* buffer, UINT count) const {
        _llseek(file, static_cast<LONG>(offset), FILE_BEGIN);
        benchmark::DoNotOptimize(_lwrite(file, static_cast<const char*>(buffer), count));
    }
    DWORD size(HFILE file) const { return static_cast<DWORD>(_llseek(file, 0, FILE_END)); }
    // The person entries in ordinal order.
    std::vector<IndexEntry> personEntries(const PhoneBookHandle* book) const {
        std::vector<IndexEntry> entries(book->PersonCount);
        readLongAt(index, PersonSectionOffset, entries.data(),
                   static_cast<DWORD>(entries.size() * sizeof(IndexEntry)));
        return entries;
    }
};

// The read and write system calls the process has made so far
// (/proc/self/io: syscr and syscw).
long readWriteSystemCalls() {
    std::FILE* io = std::fopen("/proc/self/io", "r");
    long total = 0;
    char key[32];
    long value = 0;
    while (io != nullptr && std::fscanf(io, "%31s %ld", key, &value) == 2) {
        if (std::strcmp(key, "syscr:") == 0 || std::strcmp(key, "syscw:") == 0) {
            total += value;
        }
    }
    if (io != nullptr) {
        std::fclose(io);
    }
    return total;
}

// Reads the index from its header to its end in blocks as the store's scans do.
void readIndexPlainly(const PlainFiles& files, DWORD from, DWORD to) {
    static IndexEntry block[682];
    for (DWORD at = from; at < to; at += sizeof block) {
        const DWORD count = to - at < sizeof block ? to - at : sizeof block;
        files.readAt(files.index, at, block, static_cast<UINT>(count));
    }
}

void Open(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        PhoneBookHandle* book = OpenPhoneBook(BookPath, OF_READWRITE);
        benchmark::DoNotOptimize(book);
        ClosePhoneBook(book);
    }
}

void OpenPlainReads(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        PlainFiles files;
        DataFileHeader header;
        files.readAt(files.data, 0, &header, sizeof header);
        readIndexPlainly(files, 0, files.size(files.index));
    }
}

void EnumerateByOrdinal(benchmark::State& state) {
    bench();
    OpenBook book;
    for (auto _ : state) {
        for (WORD k = 0; k < book.handle->PersonCount; ++k) {
            PersonRecord person = {};
            person.Id = k;
            benchmark::DoNotOptimize(ReadPerson(book.handle, TRUE, &person, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * book.handle->PersonCount);
}

void EnumerateByOrdinalPlainReads(benchmark::State& state) {
    bench();
    OpenBook book;
    PlainFiles files;
    const std::vector<IndexEntry> entries = files.personEntries(book.handle);
    for (auto _ : state) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            IndexEntry entry;
            RecordHeader header;
            PersonRecord person;
            files.readAt(files.index, PersonSectionOffset + k * sizeof entry, &entry, sizeof entry);
            files.readAt(files.data, entries[k].DataOffset, &header, sizeof header);
            files.readAt(files.data, entries[k].DataOffset + sizeof header, &person, sizeof person);
        }
    }
    state.SetItemsProcessed(state.iterations() * entries.size());
}

// IDs read by ID: 32 of them again and again (hits), or every 97th person
// in turn, so no ID comes back before 64 others (misses).
std::vector<WORD> lookupIds(bool hits) {
    std::vector<WORD> ids;
    const std::vector<WORD>& persons = bench().persons;
    const std::size_t count = hits ? 32 : persons.size();
    for (std::size_t i = 0; i < count; ++i) {
        ids.push_back(persons[(i * 97) % persons.size()]);
    }
    return ids;
}

// The counter "calls" is the read and write system calls of one read; the
// goal for a miss is the person section's bytes / 4 KiB + 2.
void ReadById(benchmark::State& state) {
    const std::vector<WORD> ids = lookupIds(state.range(0) == 1);
    OpenBook book;
    std::size_t next = 0;
    const long callsBefore = readWriteSystemCalls();
    for (auto _ : state) {
        PersonRecord person = {};
        person.Id = ids[next];
        next = (next + 1) % ids.size();
        benchmark::DoNotOptimize(ReadPerson(book.handle, FALSE, &person, nullptr));
    }
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(readWriteSystemCalls() - callsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["goal"] =
        static_cast<double>((book.handle->GroupSectionOffset - PersonSectionOffset) / 4096 + 2);
}

void ReadByIdPlainReads(benchmark::State& state) {
    const std::vector<WORD> ids = lookupIds(state.range(0) == 1);
    OpenBook book;
    PlainFiles files;
    const std::vector<IndexEntry> entries = files.personEntries(book.handle);
    std::vector<std::size_t> ordinals;
    for (WORD id : ids) {
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (entries[k].Id == id) {
                ordinals.push_back(k);
            }
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::size_t k = ordinals[next];
        next = (next + 1) % ordinals.size();
        // The data file's header (each operation looks whether another
        // program changed the pair), then the record; the index is in memory.
        DataFileHeader data;
        files.readAt(files.data, 0, &data, sizeof data);
        RecordHeader header;
        PersonRecord person;
        files.readAt(files.data, entries[k].DataOffset, &header, sizeof header);
        files.readAt(files.data, entries[k].DataOffset + sizeof header, &person, sizeof person);
    }
}

void AddThenDelete(benchmark::State& state) {
    const bool timeAdd = state.range(0) == 1;
    bench();
    OpenBook book;
    for (auto _ : state) {
        PersonRecord person = {};
        std::strcpy(person.LastName, "Added");
        state.PauseTiming();
        book.reopenWhenIdsRunLow();
        if (timeAdd) {
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(WritePerson(book.handle, &person));
        if (timeAdd) {
            state.PauseTiming();
        } else {
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(DeletePerson(book.handle, person.Id));
        if (timeAdd) {
            state.ResumeTiming();
        }
    }
}

// What an add or a delete reads besides its writes: both headers, the
// person section's free entries up to the end entry, one record header.
void AddOrDeletePlainReads(benchmark::State& state) {
    bench();
    OpenBook book;
    PlainFiles files;
    for (auto _ : state) {
        DataFileHeader data;
        IndexFileHeader index;
        RecordHeader header;
        files.readAt(files.data, 0, &data, sizeof data);
        files.readAt(files.index, 0, &index, sizeof index);
        readIndexPlainly(files, PersonSectionOffset, book.handle->GroupSectionOffset);
        files.readAt(files.data, sizeof data, &header, sizeof header);
    }
}

// What the journal costs: an add and a link made whole and safe (the
// journal, its three flushes at most) beside the same change written
// straight into the files (journal:0), and the cost of one durable flush
// on the same disk. The counters say how many DOS writes and flushes one
// change makes.
class DosCalls {
  public:
    void start() {
        writesBefore_ = platform::observe::dosWrites();
        commitsBefore_ = platform::observe::dosCommits();
    }
    void stop() {
        writes_ += platform::observe::dosWrites() - writesBefore_;
        commits_ += platform::observe::dosCommits() - commitsBefore_;
    }
    void report(benchmark::State& state) const {
        state.counters["writes"] = benchmark::Counter(writes_, benchmark::Counter::kAvgIterations);
        state.counters["flushes"] =
            benchmark::Counter(commits_, benchmark::Counter::kAvgIterations);
    }

  private:
    int writesBefore_ = 0;
    int commitsBefore_ = 0;
    int writes_ = 0;
    int commits_ = 0;
};

// The journal on or off for one figure.
struct JournalChoice {
    explicit JournalChoice(bool journal) { SetPhoneBookJournal(journal ? TRUE : FALSE); }
    ~JournalChoice() { SetPhoneBookJournal(TRUE); }
};

// A person added to the phonebook (deleted again, untimed).
void AddPerson(benchmark::State& state) {
    bench();
    OpenBook book;
    const JournalChoice journal(state.range(0) == 1);
    DosCalls calls;
    for (auto _ : state) {
        PersonRecord person = {};
        std::strcpy(person.LastName, "Added");
        calls.start();
        benchmark::DoNotOptimize(WritePerson(book.handle, &person));
        calls.stop();
        state.PauseTiming();
        DeletePerson(book.handle, person.Id);
        book.reopenWhenIdsRunLow();
        state.ResumeTiming();
    }
    calls.report(state);
}

// One person linked to a group (unlinked again, untimed).
void LinkPerson(benchmark::State& state) {
    bench();
    OpenBook book;
    const JournalChoice journal(state.range(0) == 1);
    const WORD group = bench().groups.front();
    const WORD person = bench().persons.front();
    DosCalls calls;
    for (auto _ : state) {
        calls.start();
        benchmark::DoNotOptimize(AddGroupMembers(book.handle, group, 1, &person));
        calls.stop();
        state.PauseTiming();
        RemoveGroupMembers(book.handle, group, 1, &person);
        state.ResumeTiming();
    }
    calls.report(state);
}

// One write of a record's size into a scratch file beside the phonebook,
// and its flush to disk.
void OneFlush(benchmark::State& state) {
    bench();
    const HFILE file = _lcreat("C:\\FLUSH.DAT", 0);
    static const char record[RecordSize(RecordKindPerson, 1)] = {};
    for (auto _ : state) {
        _llseek(file, 0, FILE_BEGIN);
        benchmark::DoNotOptimize(_lwrite(file, record, sizeof record));
        benchmark::DoNotOptimize(DosCommitFile(file));
    }
    _lclose(file);
    DosDeleteFile("C:\\FLUSH.DAT");
}

void LinkBigGroup(benchmark::State& state) {
    bench();
    OpenBook book;
    RemoveGroupMembers(book.handle, bench().bigGroup, AllLinks, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AddGroupMembers(book.handle, bench().bigGroup, BigGroupSize, bench().persons.data()));
        state.PauseTiming();
        RemoveGroupMembers(book.handle, bench().bigGroup, AllLinks, nullptr);
        state.ResumeTiming();
    }
}

// Where the big group's record lies in the data file.
DWORD bigGroupOffset(const OpenBook& book) {
    GroupRecord group = {};
    group.Id = bench().bigGroup;
    ReadGroup(book.handle, FALSE, &group, nullptr); // puts its offset into the cache
    DWORD offset = 0;
    for (const CacheSlot& slot : book.handle->IndexCache) {
        if (slot.Id == bench().bigGroup) {
            offset = slot.DataOffset;
        }
    }
    return offset;
}

// The block I/O of linking and nothing else: the group's header and link
// blocks read and written once, and for each member its header and first
// link block read and written (the same bytes written back, so the
// phonebook stays as it is), then one flush of the data file. Where the
// records are is known beforehand: no lookups.
void LinkBigGroupPlainReads(benchmark::State& state) {
    bench();
    OpenBook book;
    PlainFiles files;
    const std::vector<IndexEntry> entries = files.personEntries(book.handle);
    const HFILE data = _lopen("C:\\BENCH.pbf", OF_READWRITE | OF_SHARE_DENY_NONE);
    const DWORD owner = bigGroupOffset(book);
    for (auto _ : state) {
        RecordHeader header;
        LinkBlock block;
        files.readAt(data, owner, &header, sizeof header);
        for (WORD k = 0; k < BigGroupSize / LinkSlotsPerBlock + 1; ++k) {
            const DWORD blockAt = LinkBlockOffset(owner, RecordKindGroup, k);
            files.readAt(data, blockAt, &block, sizeof block);
            files.writeAt(data, blockAt, &block, sizeof block);
        }
        const RecordHeader ownerHeader = header;
        for (std::size_t k = 0; k < BigGroupSize; ++k) {
            const DWORD at = entries[k].DataOffset;
            const DWORD blockAt = LinkBlockOffset(at, RecordKindPerson, 0);
            files.readAt(data, at, &header, sizeof header);
            files.readAt(data, blockAt, &block, sizeof block);
            files.writeAt(data, blockAt, &block, sizeof block);
            files.writeAt(data, at, &header, sizeof header);
        }
        files.writeAt(data, owner, &ownerHeader, sizeof ownerHeader);
        DosCommitFile(data);
    }
    _lclose(data);
}

void ListBigGroup(benchmark::State& state) {
    bench();
    OpenBook book;
    linkBigGroup(book);
    std::vector<WORD> listed(BigGroupSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ListGroupMembers(book.handle, bench().bigGroup, 0, BigGroupSize, listed.data()));
    }
}

// The group's header and all of its link blocks.
void ListBigGroupPlainReads(benchmark::State& state) {
    bench();
    OpenBook book;
    linkBigGroup(book);
    const DWORD offset = bigGroupOffset(book);
    PlainFiles files;
    for (auto _ : state) {
        RecordHeader header;
        LinkBlock block;
        files.readAt(files.data, offset, &header, sizeof header);
        for (WORD k = 0; k < header.BlockCount; ++k) {
            files.readAt(files.data, LinkBlockOffset(offset, RecordKindGroup, k), &block,
                         sizeof block);
        }
    }
}

} // namespace

BENCHMARK(Open)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPlainReads)->Unit(benchmark::kMillisecond);
BENCHMARK(EnumerateByOrdinal)->Unit(benchmark::kMillisecond);
BENCHMARK(EnumerateByOrdinalPlainReads)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadById)->ArgName("hits")->Arg(1)->Arg(0);
BENCHMARK(ReadByIdPlainReads)->ArgName("hits")->Arg(1)->Arg(0);
BENCHMARK(AddThenDelete)->ArgName("add")->Arg(1)->Arg(0);
BENCHMARK(AddOrDeletePlainReads);
BENCHMARK(AddPerson)->ArgName("journal")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(LinkPerson)->ArgName("journal")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneFlush)->Unit(benchmark::kMicrosecond);
BENCHMARK(LinkBigGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LinkBigGroupPlainReads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListBigGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListBigGroupPlainReads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
