// The pages of a change, their lookup, and the commit through the journal.
//
// Memory: the change record, a table of chunks of pages, the chunks, and
// an open-addressing table from a page's key to its place, and each file's
// run of appended bytes (change_tail.h); all of it global memory, so that
// an allocation that fails ends the change like any other failure. A
// page's key is its file in bit 24 and its number below; a page is found
// by probing from its key's hash. Pages hold only bytes of the files as
// they were; what lies past a file's old end is in its run.
#include "phonebook/pair_change.h"

#include <algorithm>
#include <cstring>

#include "phonebook/change_tail.h"
#include "phonebook/handle_state.h"
#include "phonebook/held_index.h"
#include "phonebook/journal.h"
#include "phonebook/memory_block.h"
#include "phonebook/raw_file.h"
#include "phonebook/read_ahead.h"
#include "win/kernel.h"

namespace {

constexpr UINT PagesPerChunk = 63; // a chunk is a little under 32 KB
constexpr DWORD FirstSlotCount = 16;
constexpr DWORD NoPage = 0xFFFFFFFF;
// Knuth's factor for hashing by multiplication (a prime near 2^32 divided
// by the golden ratio): pages that follow each other go to slots far
// apart, so the probes stay short where the pages of both files, whose
// keys differ only in the file's bit, meet.
constexpr DWORD KeyHashFactor = 2654435761u;
constexpr UINT RunBufferSize = 32768;

struct ChangePage {
    DWORD Key;
    WORD From; // the span written: From <= To, both within the page
    WORD To;
    BYTE Bytes[ChangePageSize];
};

struct PageChunk {
    ChangePage Pages[PagesPerChunk];
};

DWORD KeyOf(WORD file, DWORD number) {
    return (static_cast<DWORD>(file) << 24) | number;
}
WORD FileOfKey(DWORD key) {
    return static_cast<WORD>(key >> 24);
}
DWORD NumberOfKey(DWORD key) {
    return key & 0xFFFFFF;
}

} // namespace

struct PairChange {
    PhoneBookHandle Before; // the handle when the change opened
    ChangeTail Tail[2];     // by PhoneBookFileKind: what the change puts past the
                            // files' ends, which are their sizes when it opened
    DWORD Writes;
    DWORD IndexWrites;
    MemoryBlock Self;
    MemoryBlock Chunks; // PageChunk pointers
    DWORD ChunkCount;
    DWORD PageCount;
    MemoryBlock Slots; // page place + 1 for each slot, 0 for an empty one
    DWORD SlotCount;
};

namespace {

ChangePage& PageAt(PairChange& change, DWORD place) {
    auto** chunks = static_cast<PageChunk**>(change.Chunks.Bytes);
    return chunks[place / PagesPerChunk]->Pages[place % PagesPerChunk];
}

DWORD* SlotsOf(PairChange& change) {
    return static_cast<DWORD*>(change.Slots.Bytes);
}

DWORD FirstSlot(DWORD key, DWORD slotCount) {
    return (key * KeyHashFactor) & (slotCount - 1);
}

DWORD FindPage(PairChange& change, DWORD key) {
    if (change.SlotCount == 0) {
        return NoPage;
    }
    DWORD* slots = SlotsOf(change);
    for (DWORD slot = FirstSlot(key, change.SlotCount);;
         slot = (slot + 1) & (change.SlotCount - 1)) {
        if (slots[slot] == 0) {
            return NoPage;
        }
        if (PageAt(change, slots[slot] - 1).Key == key) {
            return slots[slot] - 1;
        }
    }
}

void PlaceInSlots(PairChange& change, DWORD place) {
    DWORD* slots = SlotsOf(change);
    DWORD slot = FirstSlot(PageAt(change, place).Key, change.SlotCount);
    while (slots[slot] != 0) {
        slot = (slot + 1) & (change.SlotCount - 1);
    }
    slots[slot] = place + 1;
}

// Room for one more page: a new chunk when the last is full, and slots
// twice the pages.
bool MakeRoomForPage(PairChange& change) {
    if (change.PageCount == change.ChunkCount * PagesPerChunk) {
        const DWORD tableBytes = (change.ChunkCount + 1) * sizeof(PageChunk*);
        if ((change.Chunks.Handle == 0 ? !AllocateBlock(change.Chunks, tableBytes)
                                       : !GrowBlock(change.Chunks, tableBytes))) {
            return false;
        }
        MemoryBlock chunk;
        if (!AllocateBlock(chunk, sizeof(PageChunk))) {
            return false;
        }
        static_cast<PageChunk**>(change.Chunks.Bytes)[change.ChunkCount++] =
            static_cast<PageChunk*>(chunk.Bytes);
    }
    if ((change.PageCount + 1) * 2 > change.SlotCount) {
        const DWORD slotCount = change.SlotCount == 0 ? FirstSlotCount : change.SlotCount * 2;
        MemoryBlock slots;
        if (!AllocateBlock(slots, slotCount * sizeof(DWORD))) {
            return false;
        }
        std::memset(slots.Bytes, 0, slotCount * sizeof(DWORD));
        ReleaseBlock(change.Slots);
        change.Slots = slots;
        change.SlotCount = slotCount;
        for (DWORD place = 0; place < change.PageCount; ++place) {
            PlaceInSlots(change, place);
        }
    }
    return true;
}

void ReleaseChange(PhoneBookHandle* book) {
    PairChange* change = book->Change;
    book->Change = nullptr;
    auto** chunks = static_cast<PageChunk**>(change->Chunks.Bytes);
    for (DWORD chunk = 0; chunk < change->ChunkCount; ++chunk) {
        MemoryBlock block = {GlobalHandle(chunks[chunk]), chunks[chunk]};
        ReleaseBlock(block);
    }
    ReleaseBlock(change->Chunks);
    ReleaseBlock(change->Slots);
    for (ChangeTail& tail : change->Tail) {
        ReleaseTail(tail);
    }
    MemoryBlock self = change->Self;
    ReleaseBlock(self);
}

// Fills bytes of the page from the file as it was (a page lies before the
// file's old end).
bool LoadOriginal(PhoneBookHandle* book, ChangePage& page, WORD from, WORD to) {
    const DWORD start = NumberOfKey(page.Key) * ChangePageSize + from;
    const auto length = static_cast<UINT>(to - from);
    if (ReadFileUpTo(book, FileOfKey(page.Key), start, page.Bytes + from, length) != length) {
        SetFault(book, PhoneBookFaultFile);
        return false;
    }
    return true;
}

// The page of the key, a new empty one when the change has none yet.
ChangePage* TakePage(PhoneBookHandle* book, DWORD key) {
    PairChange& change = *book->Change;
    const DWORD found = FindPage(change, key);
    if (found != NoPage) {
        return &PageAt(change, found);
    }
    if (!MakeRoomForPage(change)) {
        SetFault(book, PhoneBookFaultMemory);
        return nullptr;
    }
    const DWORD place = change.PageCount++;
    ChangePage& page = PageAt(change, place);
    page.Key = key;
    page.From = 0;
    page.To = 0;
    PlaceInSlots(change, place);
    return &page;
}

// Widens the page's written span to take [from, to), filling a gap between
// the old span and the new part from the files.
bool WidenSpan(PhoneBookHandle* book, ChangePage& page, WORD from, WORD to) {
    if (page.From == page.To) {
        page.From = from;
        page.To = to;
        return true;
    }
    if (to < page.From && !LoadOriginal(book, page, to, page.From)) {
        return false;
    }
    if (from > page.To && !LoadOriginal(book, page, page.To, from)) {
        return false;
    }
    page.From = std::min(page.From, from);
    page.To = std::max(page.To, to);
    return true;
}

// The change's pages in file order, then page order, as places into
// `order`; false, the fault set, when the memory for the list cannot be
// had.
bool SortedPages(PhoneBookHandle* book, MemoryBlock& order) {
    PairChange& change = *book->Change;
    if (!AllocateBlock(order, std::max<DWORD>(change.PageCount, 1) * sizeof(DWORD))) {
        SetFault(book, PhoneBookFaultMemory);
        return false;
    }
    auto* places = static_cast<DWORD*>(order.Bytes);
    for (DWORD place = 0; place < change.PageCount; ++place) {
        places[place] = place;
    }
    std::sort(places, places + change.PageCount, [&change](DWORD a, DWORD b) {
        return PageAt(change, a).Key < PageAt(change, b).Key;
    });
    return true;
}

// Step 1: the journal of what the pages overwrite.
bool WriteJournal(PhoneBookHandle* book, const DWORD* places) {
    PairChange& change = *book->Change;
    JournalWriter journal;
    bool written = CreateJournal(book->JournalName, journal);
    BYTE original[ChangePageSize];
    for (DWORD i = 0; written && i < change.PageCount; ++i) {
        const ChangePage& page = PageAt(change, places[i]);
        const WORD file = FileOfKey(page.Key);
        const DWORD start = NumberOfKey(page.Key) * ChangePageSize + page.From;
        const auto length = static_cast<WORD>(page.To - page.From);
        written = ReadFileUpTo(book, file, start, original, length) == length &&
                  AddJournalRecord(journal, file, start, original, length);
    }
    if (!written || !FinishJournal(journal, change.Tail[DataFileKind].Start,
                                   change.Tail[IndexFileKind].Start)) {
        DiscardJournal(book->JournalName, journal);
        return false;
    }
    return true;
}

// Step 2: each run of pages that follow each other without a gap goes
// into its file in writes of at most RunBufferSize bytes, then the bytes
// past its old end, a write for each block of them; the files written are
// flushed.
bool ApplyPages(PhoneBookHandle* book, const DWORD* places) {
    static BYTE run[RunBufferSize];
    PairChange& change = *book->Change;
    bool written[2] = {false, false};
    DWORD i = 0;
    while (i < change.PageCount) {
        const ChangePage& first = PageAt(change, places[i]);
        const WORD file = FileOfKey(first.Key);
        const DWORD start = NumberOfKey(first.Key) * ChangePageSize + first.From;
        UINT length = 0;
        DWORD key = first.Key;
        for (;;) {
            const ChangePage& page = PageAt(change, places[i]);
            const UINT span = page.To - page.From;
            if (length > 0 && length + span > RunBufferSize) {
                break;
            }
            std::memcpy(run + length, page.Bytes + page.From, span);
            length += span;
            ++i;
            const bool follows = i < change.PageCount && page.To == ChangePageSize &&
                                 PageAt(change, places[i]).Key == key + 1 &&
                                 PageAt(change, places[i]).From == 0;
            if (!follows) {
                break;
            }
            ++key;
        }
        if (!RawWriteAt(FileOf(book, file), start, run, length)) {
            return false;
        }
        written[file] = true;
    }
    for (const WORD file : {DataFileKind, IndexFileKind}) {
        if (change.Tail[file].Length != 0) {
            if (!WriteTailInto(change.Tail[file], FileOf(book, file))) {
                return false;
            }
            written[file] = true;
        }
    }
    return (!written[DataFileKind] || DosCommitFile(book->DataFile) == 0) &&
           (!written[IndexFileKind] || DosCommitFile(book->IndexFile) == 0);
}

// The pair as this handle leaves it after the change. When it cannot be
// read, the handle's view stays the one before the change, so its next
// operation takes the pair in again.
void SeeChangedPair(PhoneBookHandle* book) {
    PairView seen = {ChangeSize(book, DataFileKind), ChangeSize(book, IndexFileKind), {}};
    if (ChangeRead(book, DataFileKind, 0, seen.DataHeader, sizeof seen.DataHeader)) {
        book->Seen = seen;
    }
}

} // namespace

bool OpenChange(PhoneBookHandle* book) {
    MemoryBlock self;
    if (!AllocateBlock(self, sizeof(PairChange))) {
        SetFault(book, PhoneBookFaultMemory);
        return false;
    }
    auto* change = static_cast<PairChange*>(self.Bytes);
    *change = {};
    change->Before = *book;
    change->Self = self;
    // The sizes taken under the lock when the operation began.
    change->Tail[DataFileKind].Start = book->Seen.DataSize;
    change->Tail[IndexFileKind].Start = book->Seen.IndexSize;
    book->Change = change;
    return true;
}

bool ChangeRead(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count) {
    PairChange& change = *book->Change;
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + count;
    if (end > ChangeSize(book, file)) {
        return false;
    }
    auto* bytes = static_cast<BYTE*>(buffer);
    const DWORD original = change.Tail[file].Start;
    UINT fromFile = 0;
    if (offset < original) {
        fromFile = static_cast<UINT>(std::min<DWORD>(count, original - offset));
        if (ReadFileUpTo(book, file, offset, bytes, fromFile) != fromFile) {
            SetFault(book, PhoneBookFaultFile);
            return false;
        }
    }
    if (fromFile < count) {
        TailRead(change.Tail[file], offset + fromFile, bytes + fromFile, count - fromFile);
    }
    if (change.PageCount == 0 || fromFile == 0) {
        return true;
    }
    const DWORD fileEnd = offset + fromFile;
    for (DWORD number = offset / ChangePageSize; number <= (fileEnd - 1) / ChangePageSize;
         ++number) {
        const DWORD place = FindPage(change, KeyOf(file, number));
        if (place == NoPage) {
            continue;
        }
        const ChangePage& page = PageAt(change, place);
        const DWORD pageStart = number * ChangePageSize;
        const DWORD from = std::max<DWORD>(pageStart + page.From, offset);
        const DWORD to = std::min<DWORD>(pageStart + page.To, fileEnd);
        if (from < to) {
            std::memcpy(bytes + (from - offset), page.Bytes + (from - pageStart), to - from);
        }
    }
    return true;
}

bool ChangeWrite(PhoneBookHandle* book, WORD file, DWORD offset, const void* buffer, UINT count) {
    PairChange& change = *book->Change;
    const std::uint64_t end = static_cast<std::uint64_t>(offset) + count;
    if (end > LargestFileOffset) {
        SetFault(book, PhoneBookFaultFile);
        return false;
    }
    const auto* bytes = static_cast<const BYTE*>(buffer);
    const DWORD original = change.Tail[file].Start;
    const DWORD fileEnd = std::min(static_cast<DWORD>(end), original);
    for (DWORD at = offset; at < fileEnd;) {
        const DWORD number = at / ChangePageSize;
        const auto from = static_cast<WORD>(at - number * ChangePageSize);
        const auto to =
            static_cast<WORD>(std::min<DWORD>(ChangePageSize, fileEnd - number * ChangePageSize));
        ChangePage* page = TakePage(book, KeyOf(file, number));
        if (page == nullptr || !WidenSpan(book, *page, from, to)) {
            return false;
        }
        std::memcpy(page->Bytes + from, bytes + (at - offset), to - from);
        at = number * ChangePageSize + to;
    }
    if (end > original) {
        const DWORD at = std::max(offset, original);
        if (!TailWrite(change.Tail[file], at, bytes + (at - offset),
                       static_cast<DWORD>(end) - at)) {
            SetFault(book, PhoneBookFaultMemory);
            return false;
        }
    }
    ++change.Writes;
    change.IndexWrites += file == IndexFileKind ? 1 : 0;
    return true;
}

DWORD ChangeSize(const PhoneBookHandle* book, WORD file) {
    const ChangeTail& tail = book->Change->Tail[file];
    return tail.Start + tail.Length;
}

DWORD ChangeWrites(const PhoneBookHandle* book) {
    return book->Change->Writes;
}

void SpoilChange(PhoneBookHandle* book) {
    SpoilState(book);
    // The handle's counts may not be those of the index it holds any more.
    if (book->Change->IndexWrites != 0) {
        ForgetHeldIndex(book);
    }
}

bool CommitChange(PhoneBookHandle* book) {
    const PairChange& change = *book->Change;
    if (change.PageCount == 0 && change.Tail[DataFileKind].Length == 0 &&
        change.Tail[IndexFileKind].Length == 0) {
        ReleaseChange(book);
        return true;
    }
    MemoryBlock order;
    if (!SortedPages(book, order)) {
        DropChange(book);
        return false;
    }
    const auto* places = static_cast<const DWORD*>(order.Bytes);
    if (!WriteJournal(book, places)) {
        ReleaseBlock(order);
        SetFault(book, PhoneBookFaultFile);
        DropChange(book);
        return false;
    }
    const bool whole = ApplyPages(book, places) && DosDeleteFile(book->JournalName) == 0;
    ForgetReadAhead(book);
    ReleaseBlock(order);
    if (!whole) {
        // The journal puts the files back; when it cannot, it stays for
        // the next operation of any handle.
        SetFault(book, PhoneBookFaultFile);
        RollBackJournal(book->JournalName, book->DataFile, book->IndexFile);
        DropChange(book);
        return false;
    }
    SeeChangedPair(book);
    ReleaseChange(book);
    return true;
}

void DropChange(PhoneBookHandle* book) {
    const WORD depth = book->Depth;
    const HandleState state = book->State;
    const WORD fault = book->Fault;
    HeldPair* held = book->Held;
    const bool indexWritten = book->Change->IndexWrites != 0;
    const PhoneBookHandle before = book->Change->Before;
    ReleaseChange(book);
    *book = before;
    book->Depth = depth;
    book->State = state;
    book->Fault = fault;
    book->Held = held;
    if (indexWritten) {
        ForgetHeldIndex(book); // it holds the change's writes: it is read again
    }
}
