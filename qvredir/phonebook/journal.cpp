// Writing, checking and rolling back the journal of a change.
#include "phonebook/journal.h"

#include <cstddef>
#include <cstring>

#include "phonebook/file_pair.h"
#include "phonebook/raw_file.h"
#include "win/kernel.h"

namespace {

constexpr char Magic[8] = {'Q', 'V', 'P', 'B', 'J', 'R', 'N', 'L'};

#pragma pack(push, 1)
struct JournalRecordHeader {
    WORD File;
    WORD Length;
    DWORD Offset;
};

struct JournalTrailer {
    char Magic[8];
    DWORD DataSize;
    DWORD IndexSize;
    DWORD Records;
    DWORD RecordBytes;
    DWORD RecordsChecksum;
    DWORD TrailerChecksum; // of the fields above
};
#pragma pack(pop)

static_assert(sizeof(JournalRecordHeader) == 8);
static_assert(sizeof(JournalTrailer) == 32);

constexpr DWORD ChecksumStart = 2166136261u;

DWORD Checksum(DWORD sum, const void* bytes, DWORD count) {
    const auto* byte = static_cast<const BYTE*>(bytes);
    for (DWORD i = 0; i < count; ++i) {
        sum = (sum ^ byte[i]) * 16777619u;
    }
    return sum;
}

constexpr UINT JournalBufferSize = 32768;
BYTE JournalBuffer[JournalBufferSize];

bool Flush(JournalWriter& journal) {
    const auto pending = static_cast<UINT>(journal.Bytes - journal.Written);
    if (pending > 0 && !RawWriteAt(journal.File, journal.Written, JournalBuffer, pending)) {
        return false;
    }
    journal.Written = journal.Bytes;
    return true;
}

// Puts bytes behind the journal's records; `counted` adds them to the
// checksum of the records.
bool Append(JournalWriter& journal, const void* bytes, UINT count, bool counted = true) {
    if (journal.Bytes - journal.Written + count > JournalBufferSize && !Flush(journal)) {
        return false;
    }
    if (counted) {
        journal.Checksum = Checksum(journal.Checksum, bytes, count);
    }
    std::memcpy(JournalBuffer + (journal.Bytes - journal.Written), bytes, count);
    journal.Bytes += count;
    return true;
}

// A journal whose trailer is whole and sound, and whose records sum up to
// what the trailer says.
bool ReadSoundTrailer(HFILE file, JournalTrailer& trailer) {
    DWORD size = 0;
    if (!RawFileSize(file, size) || size < sizeof trailer ||
        !RawReadAt(file, size - sizeof trailer, &trailer, sizeof trailer)) {
        return false;
    }
    const DWORD expected =
        Checksum(ChecksumStart, &trailer, offsetof(JournalTrailer, TrailerChecksum));
    return std::memcmp(trailer.Magic, Magic, sizeof Magic) == 0 &&
           trailer.TrailerChecksum == expected && trailer.RecordBytes == size - sizeof trailer;
}

// Reads the records one by one; `apply` gets each with its bytes. False
// when a record cannot be read or `apply` fails.
template <typename Apply>
bool ForEachRecord(HFILE file, const JournalTrailer& trailer, DWORD& checksum, Apply apply) {
    static BYTE bytes[0xFFFF];
    DWORD at = 0;
    checksum = ChecksumStart;
    for (DWORD record = 0; record < trailer.Records; ++record) {
        JournalRecordHeader header;
        if (at + sizeof header > trailer.RecordBytes ||
            !RawReadAt(file, at, &header, sizeof header) ||
            at + sizeof header + header.Length > trailer.RecordBytes ||
            !RawReadAt(file, at + sizeof header, bytes, header.Length)) {
            return false;
        }
        checksum = Checksum(Checksum(checksum, &header, sizeof header), bytes, header.Length);
        if (!apply(header, bytes)) {
            return false;
        }
        at += sizeof header + header.Length;
    }
    return at == trailer.RecordBytes;
}

bool CutTo(HFILE file, DWORD size) {
    return _llseek(file, static_cast<LONG>(size), FILE_BEGIN) == static_cast<LONG>(size) &&
           _lwrite(file, "", 0) == 0;
}

} // namespace

bool CreateJournal(LPCSTR name, JournalWriter& journal) {
    journal = {_lcreat(name, 0), 0, 0, ChecksumStart, 0};
    return journal.File != HFILE_ERROR;
}

bool AddJournalRecord(JournalWriter& journal, WORD file, DWORD offset, const BYTE* bytes,
                      WORD length) {
    const JournalRecordHeader header = {file, length, offset};
    ++journal.Records;
    return Append(journal, &header, sizeof header) && Append(journal, bytes, length);
}

bool FinishJournal(JournalWriter& journal, DWORD dataSize, DWORD indexSize) {
    JournalTrailer trailer = {};
    std::memcpy(trailer.Magic, Magic, sizeof Magic);
    trailer.DataSize = dataSize;
    trailer.IndexSize = indexSize;
    trailer.Records = journal.Records;
    trailer.RecordBytes = journal.Bytes;
    trailer.RecordsChecksum = journal.Checksum;
    trailer.TrailerChecksum =
        Checksum(ChecksumStart, &trailer, offsetof(JournalTrailer, TrailerChecksum));
    const bool written = Append(journal, &trailer, sizeof trailer, false) && Flush(journal) &&
                         DosCommitFile(journal.File) == 0;
    const bool closed = _lclose(journal.File) == 0;
    journal.File = HFILE_ERROR;
    return written && closed;
}

void DiscardJournal(LPCSTR name, JournalWriter& journal) {
    if (journal.File != HFILE_ERROR) {
        _lclose(journal.File);
        journal.File = HFILE_ERROR;
    }
    DosDeleteFile(name);
}

bool JournalPresent(LPCSTR name) {
    return DosGetFileAttributes(name, nullptr) != DOS_ERROR_FILE_NOT_FOUND;
}

JournalRecovery RollBackJournal(LPCSTR name, HFILE data, HFILE index) {
    const HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR) {
        return JournalPresent(name) ? JournalRecovery::Failed : JournalRecovery::None;
    }
    JournalTrailer trailer;
    const bool sound = ReadSoundTrailer(file, trailer);
    DWORD checksum = 0;
    bool rolledBack = true;
    if (sound) {
        DWORD dataSize = 0;
        DWORD indexSize = 0;
        const bool related = RawFileSize(data, dataSize) && RawFileSize(index, indexSize) &&
                             dataSize >= trailer.DataSize && indexSize >= trailer.IndexSize;
        if (!related) {
            _lclose(file);
            return JournalRecovery::Unrelated;
        }
        const auto noChange = [](const JournalRecordHeader&, const BYTE*) { return true; };
        const auto putBack = [&](const JournalRecordHeader& header, const BYTE* bytes) {
            return RawWriteAt(header.File == IndexFileKind ? index : data, header.Offset, bytes,
                              header.Length);
        };
        // The records are checked whole before any of them goes back.
        rolledBack = ForEachRecord(file, trailer, checksum, noChange) &&
                     checksum == trailer.RecordsChecksum &&
                     ForEachRecord(file, trailer, checksum, putBack) &&
                     CutTo(data, trailer.DataSize) && CutTo(index, trailer.IndexSize) &&
                     DosCommitFile(data) == 0 && DosCommitFile(index) == 0;
    }
    _lclose(file);
    if (!rolledBack) {
        return JournalRecovery::Failed;
    }
    return DosDeleteFile(name) == 0 ? JournalRecovery::Done : JournalRecovery::Failed;
}
