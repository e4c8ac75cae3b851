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
    // store waits for another program. Throws UserError ("...; nothing was
    // repaired") when the pair cannot be had, is locked for longer, or a
    // journal stays beside it. `shown` names the phonebook in messages.
    LockedPair(const std::string& path, const std::string& shown);
    ~LockedPair();
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;

    // Whether a journal was rolled back before the pair was locked.
    bool rolledBack() const { return rolledBack_; }
    // The data file's bytes.
    std::string data() const { return readAll(data_, dataName_); }
    // The index file's bytes; nothing when it is missing.
    std::optional<std::string> index() const {
        return index_ == HFILE_ERROR ? std::nullopt
                                     : std::optional<std::string>(readAll(index_, indexName_));
    }
    // Writes the files in place and flushes them to the disk; a file that
    // is missing is created. Throws UserError.
    void write(const std::string* data, const std::string& index);

  private:
    std::string readAll(HFILE file, const char* name) const;
    void writeAll(HFILE file, const std::string& bytes, const char* name) const;

    std::string shown_;
    char dataName_[PhoneBookFileNameSize];
    char indexName_[PhoneBookFileNameSize];
    HFILE data_ = HFILE_ERROR;
    HFILE index_ = HFILE_ERROR;
    bool rolledBack_ = false;
};

} // namespace qvfax::phonebook
