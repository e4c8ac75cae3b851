// A phonebook's pair of files held by a tool that rewrites them itself
// (phonebook repair), as the store holds them for a change: locked
// against every other program from before the files are read until the
// new ones are written, with no change of the store left unfinished beside
// them. The files are rewritten in place, so that the programs that have
// the pair open see the new files.
#pragma once

#include <optional>
#include <string>

#include "phonebook/file_pair.h"
#include "win/kernel.h"

namespace qvfax::phonebook {

class LockedPair {
  public:
    // Rolls back a change that never finished (the store does so whenever
    // it opens the pair), then locks the pair, waiting as long as the
    // store waits for another program, and reads its files. Throws
    // UserError ("...; nothing was repaired") when the pair cannot be had,
    // is locked for longer, a journal stays beside it, or a file cannot be
    // read. `shown` names the phonebook in messages.
    LockedPair(const std::string& path, const std::string& shown);
    ~LockedPair();
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;

    // Whether a journal was rolled back before the pair was locked.
    bool rolledBack() const { return rolledBack_; }
    // The data file's bytes as they were read.
    const std::string& data() const { return dataBytes_; }
    // The index file's bytes as they were read; nothing when it is missing.
    const std::optional<std::string>& index() const { return indexBytes_; }

    struct WriteFailure {
        std::string file; // the file that could not be written
        bool putBack;     // the pair is as it was read (a missing index missing again)
    };
    // Writes the files in place and flushes them to the disk; a file that
    // is missing is created. When a file cannot be written, the pair is
    // put back as it was read, as far as that can be done: nothing when
    // both files were written.
    std::optional<WriteFailure> write(const std::string* data, const std::string& index);

  private:
    std::string readAll(HFILE file, const char* name) const;
    bool writeAll(HFILE file, const std::string& bytes) const;
    // The pair as it was read: false when a file of it cannot be put back.
    bool putBack(bool dataWritten, bool indexCreated);
    void closeFiles();

    std::string shown_;
    char dataName_[PhoneBookFileNameSize];
    char indexName_[PhoneBookFileNameSize];
    HFILE data_ = HFILE_ERROR;
    HFILE index_ = HFILE_ERROR;
    bool rolledBack_ = false;
    std::string dataBytes_;
    std::optional<std::string> indexBytes_;
};

} // namespace qvfax::phonebook
