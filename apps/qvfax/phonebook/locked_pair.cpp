// Holding a phonebook's pair for a rewrite (see locked_pair.h).
#include "qvfax/phonebook/locked_pair.h"

#include <algorithm>

#include "phonebook/store.h"
#include "platform/dos_namespace.h"
#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"

namespace qvfax::phonebook {

namespace {

// What one DOS read or write moves at most.
constexpr UINT Chunk = 0x8000;

// A file of the pair as the user finds it: its host path.
std::string shownFile(const char* name) {
    const std::optional<std::filesystem::path> file = platform::hostPath(name);
    return file ? file->string() : ansiToUtf8(name);
}

bool journalPresent(const char* name) {
    // Only "file not found" counts as absent. With any other error the journal is taken to be
    // there, which stops the repair rather than overlooking an unfinished change.
    WORD attributes = 0;
    return DosGetFileAttributes(name, &attributes) != DOS_ERROR_FILE_NOT_FOUND;
}

} // namespace

// The destructor does not run when a constructor throws, so every throw below must first close the
// files opened so far. The order matters too: roll back, lock, look for a journal again, and only
// then read.
LockedPair::LockedPair(const std::string& path, const std::string& shown) : shown_(shown) {
    char journalName[PhoneBookFileNameSize];
    if (!PhoneBookFileName(path.c_str(), DataFileKind, dataName_) ||
        !PhoneBookFileName(path.c_str(), IndexFileKind, indexName_) ||
        !PhoneBookFileName(path.c_str(), JournalFileKind, journalName)) {
        throw UserError("the phonebook " + shown + " has no DOS file names");
    }
    const std::string journal = shownFile(journalName);
    if (journalPresent(journalName)) {
        // Opening the pair rolls the journal back, even where the index is
        // too damaged for the pair to open.
        ClosePhoneBook(OpenPhoneBook(path.c_str(), OF_READWRITE));
        // Whether the journal is gone decides this, not whether the pair opened.
        rolledBack_ = !journalPresent(journalName);
    }
    // Opening denies nothing to other programs, which may have the pair open already; the lock on
    // the region below is what keeps them out.
    data_ = _lopen(dataName_, OF_READWRITE | OF_SHARE_DENY_NONE);
    if (data_ == HFILE_ERROR) {
        throw UserError("cannot open " + ansiToUtf8(dataName_) +
                        " for reading and writing; nothing was repaired");
    }
    const WORD locked =
        DosLockRegion(data_, PairLockOffset, 1, DOS_LOCK_EXCLUSIVE, DefaultPhoneBookLockWait);
    if (locked != 0) {
        _lclose(data_);
        throw UserError(locked == DOS_ERROR_LOCK_VIOLATION
                            ? "another program kept the phonebook " + shown +
                                  " locked for more than " +
                                  std::to_string(DefaultPhoneBookLockWait / 1000) +
                                  " seconds; nothing was repaired; try again"
                            : "cannot lock the phonebook " + shown + "; nothing was repaired");
    }
    // A journal still there could not be rolled back (or is another
    // change's that died since): the pair is not as the store left it.
    if (journalPresent(journalName)) {
        _lclose(data_);
        throw UserError(journal + ": a change that never finished cannot be rolled back (the " +
                        "index file is missing, or the journal does not fit the files); nothing " +
                        "was repaired");
    }
    WORD attributes = 0;
    // A missing index is no error: index_ stays HFILE_ERROR and indexBytes_ stays empty, which
    // tells write to create the file.
    if (DosGetFileAttributes(indexName_, &attributes) == 0) {
        index_ = _lopen(indexName_, OF_READWRITE | OF_SHARE_DENY_NONE);
        if (index_ == HFILE_ERROR) {
            _lclose(data_);
            throw UserError("cannot open " + ansiToUtf8(indexName_) +
                            " for reading and writing; nothing was repaired");
        }
    }
    try {
        // Read under the lock, so both files belong to the same state; putBack later restores
        // these bytes.
        dataBytes_ = readAll(data_, dataName_);
        if (index_ != HFILE_ERROR) {
            indexBytes_ = readAll(index_, indexName_);
        }
    } catch (const UserError&) {
        closeFiles();
        throw;
    }
}

LockedPair::~LockedPair() {
    closeFiles();
}

void LockedPair::closeFiles() {
    if (index_ != HFILE_ERROR) {
        _lclose(index_);
    }
    // Closed last, so that the index is closed while the pair is still locked.
    _lclose(data_); // the lock goes with the handle
}

std::string LockedPair::readAll(HFILE file, const char* name) const {
    const LONG size = _llseek(file, 0, FILE_END);
    std::string bytes(size < 0 ? 0 : static_cast<std::size_t>(size), '\0');
    bool read = size >= 0 && _llseek(file, 0, FILE_BEGIN) == 0;
    // A file of 70000 bytes takes reads of 32768, 32768 and 4464 bytes. A read that brings fewer
    // than asked for counts as a failure.
    for (std::size_t at = 0; read && at < bytes.size();) {
        const UINT count = static_cast<UINT>(std::min<std::size_t>(Chunk, bytes.size() - at));
        read = _lread(file, bytes.data() + at, count) == count;
        at += count;
    }
    if (!read) {
        throw UserError("cannot read " + ansiToUtf8(name) + "; nothing was repaired");
    }
    return bytes;
}

// Overwrites the file from its start and then cuts off what is left of a longer old one: 900 bytes
// written over 1000 leave 900. Success is reported only once the file has been committed to disk.
bool LockedPair::writeAll(HFILE file, const std::string& bytes) const {
    bool written = _llseek(file, 0, FILE_BEGIN) == 0;
    for (std::size_t at = 0; written && at < bytes.size();) {
        const UINT count = static_cast<UINT>(std::min<std::size_t>(Chunk, bytes.size() - at));
        written = _lwrite(file, bytes.data() + at, count) == count;
        at += count;
    }
    // A write of nothing ends the file where it stands.
    return written && _lwrite(file, "", 0) == 0 && DosCommitFile(file) == 0;
}

// A null `data` leaves the data file untouched. Otherwise it is written first, and a failure at
// either file goes through putBack, whose result tells the caller whether the old state is back.
std::optional<LockedPair::WriteFailure> LockedPair::write(const std::string* data,
                                                          const std::string& index) {
    if (data != nullptr && !writeAll(data_, *data)) {
        return WriteFailure{shownFile(dataName_), putBack(true, false)};
    }
    // Noted before the file is created, since index_ no longer shows afterwards that there was
    // none.
    const bool created = index_ == HFILE_ERROR;
    if (created) {
        index_ = _lcreat(indexName_, 0);
    }
    if (index_ == HFILE_ERROR || !writeAll(index_, index)) {
        return WriteFailure{shownFile(indexName_), putBack(data != nullptr, created)};
    }
    return std::nullopt;
}

// Each step is tried even when an earlier one failed, so as much as possible is restored; the
// result is true only when all of them succeeded.
bool LockedPair::putBack(bool dataWritten, bool indexCreated) {
    bool back = !dataWritten || writeAll(data_, dataBytes_);
    if (indexCreated) {
        // The index was missing: it is missing again.
        if (index_ != HFILE_ERROR) {
            _lclose(index_);
            // Keeps closeFiles from closing the handle a second time.
            index_ = HFILE_ERROR;
        }
        WORD attributes = 0;
        // An index that was never created is already gone, so only one that is there has to be
        // deleted.
        back = (DosGetFileAttributes(indexName_, &attributes) != 0 ||
                DosDeleteFile(indexName_) == 0) &&
               back;
    } else if (indexBytes_) {
        back = writeAll(index_, *indexBytes_) && back;
    }
    return back;
}

} // namespace qvfax::phonebook
