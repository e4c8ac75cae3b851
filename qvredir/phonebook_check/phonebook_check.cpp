// Verification of a phonebook's file pair.
//
// Checked: both headers; the index's size and the order of both sections
// (the live entries, as many as the data file header counts, then free
// entries, then the end entry where the format puts it); every live entry's
// record (inside the data file, header of the section's kind with the
// entry's ID, the ID again in the fixed part, terminated text fields, no
// more links than slots and LinkCount equal to the occupied slots); IDs
// unique across both sections; both sides of every link; no two live
// records sharing bytes; and the chain of records through the data file,
// none of them live without an index entry, deleted ones without links,
// their bytes summing up to the header's DeletedBytes.
#include "phonebook_check.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <set>

#include "person_fields.h"
#include "phonebook/file_format.h"

namespace qvfax::phonebook {

namespace {

const char* kindName(WORD kind) {
    return kind == RecordKindPerson ? "person" : "group";
}

template <typename T> bool readAt(const std::string& bytes, std::size_t offset, T& value) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof value) {
        return false;
    }
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return true;
}

struct LiveRecord {
    WORD kind;
    DWORD offset;
    RecordHeader header;
    std::vector<WORD> links; // occupied slots in slot order
};

class PairCheck {
  public:
    PairCheck(const std::string& data, const std::string& index) : data_(data), index_(index) {}

    std::vector<std::string> run() {
        if (!checkHeaders()) {
            return breaches_;
        }
        checkSection(RecordKindPerson, PersonSectionOffset, groupStart_);
        checkSection(RecordKindGroup, groupStart_, static_cast<DWORD>(index_.size()));
        checkLinks();
        checkOverlaps();
        checkRecordChain();
        return breaches_;
    }

  private:
    void breach(const std::string& text) { breaches_.push_back(text); }

    bool checkHeaders() {
        if (!readAt(data_, 0, dataHeader_)) {
            breach("data file: " + std::to_string(data_.size()) +
                   " bytes, shorter than its 12-byte header");
            return false;
        }
        if (dataHeader_.Signature != DataFileSignature) {
            breach("data file: signature " + std::to_string(dataHeader_.Signature) + ", not 282");
            return false;
        }
        IndexFileHeader header;
        if (!readAt(index_, 0, header)) {
            breach("index file: " + std::to_string(index_.size()) +
                   " bytes, shorter than its 8-byte header");
            return false;
        }
        if ((index_.size() - PersonSectionOffset) % sizeof(IndexEntry) != 0) {
            breach("index file: " + std::to_string(index_.size()) +
                   " bytes is not the header and whole 6-byte entries");
        }
        groupStart_ = header.GroupSectionOffset;
        if (groupStart_ < NewGroupSectionOffset || groupStart_ > index_.size() ||
            (groupStart_ - PersonSectionOffset) % sizeof(IndexEntry) != 0) {
            breach("index file: group section offset " + std::to_string(groupStart_) +
                   " is not an entry boundary inside the file behind the person end entry");
            return false;
        }
        return true;
    }

    // Entries from `start` up to `limit`, of which the last must be the end entry.
    void checkSection(WORD kind, DWORD start, DWORD limit) {
        const std::string section = std::string(kindName(kind)) + " section";
        const WORD expected =
            kind == RecordKindPerson ? dataHeader_.PersonCount : dataHeader_.GroupCount;
        WORD live = 0;
        bool freeSeen = false;
        bool endSeen = false;
        for (DWORD at = start; at + sizeof(IndexEntry) <= limit; at += sizeof(IndexEntry)) {
            IndexEntry entry;
            readAt(index_, at, entry);
            const std::string where = section + ": entry at " + std::to_string(at);
            const bool last = at + 2 * sizeof(IndexEntry) > limit;
            if (IsEndEntry(entry)) {
                if (entry.DataOffset != 0) {
                    breach(where + " has ID 0 but data offset " + std::to_string(entry.DataOffset));
                }
                if (!last) {
                    breach(where + " is an end entry before the section's end");
                }
                endSeen = last;
                continue;
            }
            if (entry.Id == FreeEntryId) {
                freeSeen = true;
                continue;
            }
            if (freeSeen) {
                breach(where + " is live (ID " + std::to_string(entry.Id) +
                       ") behind a free entry");
            }
            ++live;
            checkLiveEntry(kind, entry, where);
        }
        if (!endSeen) {
            breach(section + ": no end entry at its end");
        }
        if (live != expected) {
            breach(section + ": " + std::to_string(live) + " live entries, but the data file " +
                   "header counts " + std::to_string(expected));
        }
    }

    void checkLiveEntry(WORD kind, const IndexEntry& entry, const std::string& where) {
        const std::string name = std::string(kindName(kind)) + " " + std::to_string(entry.Id);
        if (!ids_.insert(entry.Id).second) {
            breach(where + ": ID " + std::to_string(entry.Id) + " is in the index twice");
            return;
        }
        LiveRecord record = {kind, entry.DataOffset, {}, {}};
        if (entry.DataOffset < sizeof(DataFileHeader) ||
            !readAt(data_, entry.DataOffset, record.header)) {
            breach(name + ": data offset " + std::to_string(entry.DataOffset) +
                   " is outside the data file's records");
            return;
        }
        const RecordHeader& header = record.header;
        if (header.Kind != kind || header.Id != entry.Id) {
            breach(name + ": the record header at " + std::to_string(entry.DataOffset) +
                   " holds kind " + std::to_string(header.Kind) + " and ID " +
                   std::to_string(header.Id));
            return;
        }
        const std::uint64_t end =
            static_cast<std::uint64_t>(entry.DataOffset) + RecordSize(kind, header.BlockCount);
        if (header.BlockCount == 0 || end > data_.size()) {
            breach(name + ": BlockCount " + std::to_string(header.BlockCount) +
                   " does not fit the data file");
            return;
        }
        checkFixedPart(record, name);
        for (WORD block = 0; block < header.BlockCount; ++block) {
            LinkBlock links;
            readAt(data_, LinkBlockOffset(record.offset, kind, block), links);
            for (WORD slot : links.Slots) {
                if (slot != EmptyLinkSlot) {
                    record.links.push_back(slot);
                }
            }
        }
        if (header.LinkCount != record.links.size()) {
            breach(name + ": LinkCount " + std::to_string(header.LinkCount) + " but " +
                   std::to_string(record.links.size()) + " occupied link slots");
        }
        live_[entry.Id] = record;
    }

    void checkFixedPart(const LiveRecord& record, const std::string& name) {
        const DWORD fixed = record.offset + sizeof(RecordHeader);
        WORD storedId = 0;
        readAt(data_, fixed, storedId);
        if (storedId != record.header.Id) {
            breach(name + ": its fixed part holds the ID " + std::to_string(storedId));
        }
        const auto unterminated = [&](std::size_t offset, std::size_t width, const char* field) {
            if (std::memchr(data_.data() + fixed + offset, '\0', width) == nullptr) {
                breach(name + ": " + field + " is not terminated within its field");
            }
        };
        if (record.kind == RecordKindGroup) {
            unterminated(offsetof(GroupRecord, GroupName), sizeof(GroupRecord::GroupName),
                         "Group name");
            return;
        }
        for (const PersonField& field : personFields()) {
            unterminated(field.offset, field.width, field.help);
        }
    }

    void checkLinks() {
        for (const auto& [id, record] : live_) {
            const std::string name = std::string(kindName(record.kind)) + " " + std::to_string(id);
            const WORD otherKind = OtherKind(record.kind);
            std::map<WORD, int> times;
            for (WORD linked : record.links) {
                ++times[linked];
            }
            for (const auto& [linked, count] : times) {
                const std::string other =
                    std::string(kindName(otherKind)) + " " + std::to_string(linked);
                if (count > 1) {
                    breach(name + " lists " + other + " " + std::to_string(count) + " times");
                }
                const auto found = live_.find(linked);
                if (found == live_.end() || found->second.kind != otherKind) {
                    breach(name + " lists " + other + ", which is no live " + kindName(otherKind));
                    continue;
                }
                const auto& back = found->second.links;
                if (std::find(back.begin(), back.end(), id) == back.end()) {
                    breach(name + " lists " + other + ", but " + other + " does not list " + name);
                }
            }
        }
    }

    // No two live records share bytes: each one's extent ends before the
    // next one begins.
    void checkOverlaps() {
        std::map<DWORD, const LiveRecord*> byOffset;
        for (const auto& [id, record] : live_) {
            byOffset[record.offset] = &record;
        }
        const LiveRecord* previous = nullptr;
        for (const auto& [offset, record] : byOffset) {
            if (previous != nullptr) {
                const std::uint64_t end = static_cast<std::uint64_t>(previous->offset) +
                                          RecordSize(previous->kind, previous->header.BlockCount);
                if (end > offset) {
                    breach(std::string(kindName(previous->kind)) + " " +
                           std::to_string(previous->header.Id) + ": its " +
                           std::to_string(previous->header.BlockCount) +
                           " link blocks reach into the " + kindName(record->kind) + " " +
                           std::to_string(record->header.Id) + " at " + std::to_string(offset));
                }
            }
            previous = record;
        }
    }

    // From offset 12 the records follow each other to the end of the file;
    // deleted records have no links, and the header's DeletedBytes is what
    // they hold.
    void checkRecordChain() {
        std::set<DWORD> indexed;
        for (const auto& [id, record] : live_) {
            indexed.insert(record.offset);
        }
        std::set<DWORD> starts;
        std::uint64_t deletedBytes = 0;
        bool whole = true;
        DWORD at = sizeof(DataFileHeader);
        while (at < data_.size()) {
            RecordHeader header;
            if (!readAt(data_, at, header) ||
                (header.Kind != RecordKindPerson && header.Kind != RecordKindGroup) ||
                at + static_cast<std::uint64_t>(RecordSize(header.Kind, header.BlockCount)) >
                    data_.size()) {
                breach("data file: no whole record at offset " + std::to_string(at) +
                       " (the records end there, " + std::to_string(data_.size() - at) +
                       " bytes before the end of the file)");
                whole = false;
                break;
            }
            starts.insert(at);
            if (header.Id == DeletedRecordId) {
                deletedBytes += RecordSize(header.Kind, header.BlockCount) - sizeof header;
                if (header.LinkCount != 0) {
                    breach("data file: the deleted " + std::string(kindName(header.Kind)) +
                           " record at " + std::to_string(at) + " has LinkCount " +
                           std::to_string(header.LinkCount) + ", not 0");
                }
            }
            const bool live = header.Id != DeletedRecordId && header.Id != MovedRecordId;
            if (live && indexed.count(at) == 0) {
                breach("data file: the " + std::string(kindName(header.Kind)) + " record at " +
                       std::to_string(at) + " with ID " + std::to_string(header.Id) +
                       " has no index entry");
            }
            at += RecordSize(header.Kind, header.BlockCount);
        }
        for (DWORD offset : indexed) {
            if (starts.count(offset) == 0 && offset < at) {
                breach("data file: an index entry points at offset " + std::to_string(offset) +
                       ", where no record starts");
            }
        }
        if (whole && deletedBytes != dataHeader_.DeletedBytes) {
            breach("data file: DeletedBytes is " + std::to_string(dataHeader_.DeletedBytes) +
                   ", but the deleted records hold " + std::to_string(deletedBytes) + " bytes");
        }
    }

    const std::string& data_;
    const std::string& index_;
    DataFileHeader dataHeader_ = {};
    DWORD groupStart_ = 0;
    std::set<WORD> ids_;
    std::map<WORD, LiveRecord> live_;
    std::vector<std::string> breaches_;
};

} // namespace

std::vector<std::string> checkPhoneBookFiles(const std::string& data, const std::string& index) {
    return PairCheck(data, index).run();
}

} // namespace qvfax::phonebook
