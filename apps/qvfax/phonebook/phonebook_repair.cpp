// Rebuilding a phonebook's index (see phonebook_repair.h).
#include "qvfax/phonebook/phonebook_repair.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "person_fields.h"
#include "phonebook/file_format.h"
#include "qvfax/host/host.h"

namespace qvfax::phonebook {

namespace {

// memcpy is used because an offset into the bytes need not be aligned for T. There is no range
// check: the caller must know that sizeof(T) bytes exist at the offset.
template <typename T> T readAt(const std::string& bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// This overwrites bytes in place and does not grow the string, so the value must fit at the
// offset. It needs no alignment either.
template <typename T> void writeAt(std::string& bytes, std::size_t offset, const T& value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The struct goes into the file exactly as it lies in memory, so its layout must be that of the
// file format.
template <typename T> void append(std::string& bytes, const T& value) {
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

const char* kindName(WORD kind) {
    return kind == RecordKindPerson ? "person" : "group";
}

// The offset is that of the record's header in the data. The header here is a copy, so a change to
// it must also be written back to the data.
struct Record {
    WORD kind;
    WORD id;
    DWORD offset;
    RecordHeader header;
};

// Works on its own copy of the data file and collects the surviving records in records_, from
// which the counts and the index are made. The counters add up during the run, so an object is
// good for one run.
class Repair {
  public:
    explicit Repair(const std::string& data) { result_.data = data; }

    // The order matters: mendLinks can judge a link only when the surviving records are known,
    // writeCounts needs the deleted bytes gathered by walkRecords, and buildIndex needs the number
    // of persons from writeCounts to place the groups.
    RepairedPair run() {
        // The size is tested first, so that reading the header cannot go past the end of a short
        // or empty file.
        if (result_.data.size() < sizeof(DataFileHeader) ||
            readAt<DataFileHeader>(result_.data, 0).Signature != DataFileSignature) {
            throw UserError("the data file is no phonebook data file: there is nothing to "
                            "rebuild the index from");
        }
        walkRecords();
        mendLinks();
        writeCounts();
        buildIndex();
        return result_;
    }

  private:
    void note(const std::string& text) { result_.notes.push_back(text); }

    // Looks for a terminating zero inside each fixed-width text field, so that later reads of the
    // text cannot run on into the next field. The record must already be known to lie within the
    // data.
    bool textsEnd(const Record& record) const {
        const DWORD fixed = record.offset + sizeof(RecordHeader);
        const auto ends = [&](std::size_t offset, std::size_t width) {
            return std::memchr(result_.data.data() + fixed + offset, '\0', width) != nullptr;
        };
        if (record.kind == RecordKindGroup) {
            return ends(offsetof(GroupRecord, GroupName), sizeof(GroupRecord::GroupName));
        }
        return std::all_of(
            personFields().begin(), personFields().end(),
            [&](const PersonField& field) { return ends(field.offset, field.width); });
    }

    void walkRecords() {
        std::string& data = result_.data;
        DWORD at = sizeof(DataFileHeader);
        std::set<WORD> ids;
        while (at < data.size()) {
            if (data.size() - at < sizeof(RecordHeader)) {
                break;
            }
            RecordHeader header = readAt<RecordHeader>(data, at);
            // The length of a record follows from its kind and block count, so a header that is
            // wrong here gives no way to find the next record and the walk ends. The sum is made
            // in 64 bits, since a large block count could wrap a DWORD and pass the test.
            if ((header.Kind != RecordKindPerson && header.Kind != RecordKindGroup) ||
                header.BlockCount == 0 ||
                at + static_cast<std::uint64_t>(RecordSize(header.Kind, header.BlockCount)) >
                    data.size()) {
                break;
            }
            const Record record{header.Kind, header.Id, at, header};
            // The position moves on before the checks below, so each continue goes to the next
            // record.
            at += RecordSize(header.Kind, header.BlockCount);
            // Moved records are passed over unchanged: they are neither indexed nor added to the
            // deleted bytes.
            if (header.Id == MovedRecordId) {
                continue;
            }
            if (header.Id == DeletedRecordId) {
                countDeleted(record.offset, header);
                continue;
            }
            const WORD storedId = readAt<WORD>(data, record.offset + sizeof(RecordHeader));
            // The insert stands last, so only a record that passed the other tests claims its ID.
            // If two sound records carry ID 7, the first in the file is kept and the second is
            // marked deleted.
            if (header.Id == 0 || storedId != header.Id || !textsEnd(record) ||
                !ids.insert(header.Id).second) {
                note(std::string("the ") + kindName(record.kind) + " record at " +
                     std::to_string(record.offset) + " with ID " + std::to_string(header.Id) +
                     " is damaged and left out (marked deleted)");
                // The record is marked in place and not cut out, so the offsets of the records
                // behind it stay valid.
                header.Id = DeletedRecordId;
                writeAt(data, record.offset, header);
                countDeleted(record.offset, header);
                continue;
            }
            records_.push_back(record);
        }
        // After an early end, at is the start of the first unreadable record, so the cut leaves
        // whole records only.
        if (at < data.size()) {
            note("the records end at offset " + std::to_string(at) + "; the " +
                 std::to_string(data.size() - at) + " bytes behind them are dropped");
            data.resize(at);
        }
    }

    // A deleted record holds no links, and its bytes count in DeletedBytes.
    void countDeleted(DWORD offset, RecordHeader header) {
        if (header.LinkCount != 0) {
            header.LinkCount = 0;
            writeAt(result_.data, offset, header);
        }
        // The header is not counted, only the bytes after it. Records found deleted and those
        // marked deleted by this run both come through here, so the total starts from zero and
        // replaces the stored one.
        deletedBytes_ += RecordSize(header.Kind, header.BlockCount) - sizeof header;
    }

    // Returns the slots of all link blocks of the record in file order, empty ones included;
    // mendLinks removes those.
    std::vector<WORD> slotsOf(const Record& record) const {
        std::vector<WORD> slots;
        for (WORD block = 0; block < record.header.BlockCount; ++block) {
            const LinkBlock links =
                readAt<LinkBlock>(result_.data, LinkBlockOffset(record.offset, record.kind, block));
            slots.insert(slots.end(), std::begin(links.Slots), std::end(links.Slots));
        }
        return slots;
    }

    // Keeps a link only when the other side is indexed, of the other kind,
    // and lists this record too; each linked ID once.
    void mendLinks() {
        // These pointers lead into records_, which must not grow or be reordered while the map is
        // in use.
        std::map<WORD, const Record*> byId;
        std::map<WORD, std::set<WORD>> linked;
        for (const Record& record : records_) {
            byId[record.id] = &record;
            const std::vector<WORD> slots = slotsOf(record);
            // The links are collected for all records before any slot is changed, so both ends of
            // a link are judged by the same state and are kept or emptied together.
            linked[record.id] = std::set<WORD>(slots.begin(), slots.end());
            linked[record.id].erase(EmptyLinkSlot);
        }
        for (Record& record : records_) {
            std::set<WORD> kept;
            WORD occupied = 0;
            for (WORD block = 0; block < record.header.BlockCount; ++block) {
                const DWORD offset = LinkBlockOffset(record.offset, record.kind, block);
                LinkBlock links = readAt<LinkBlock>(result_.data, offset);
                for (WORD& slot : links.Slots) {
                    if (slot == EmptyLinkSlot) {
                        continue;
                    }
                    const auto other = byId.find(slot);
                    // If person 1 lists group 3 twice and group 3 lists person 1, the first slot
                    // is kept and the second emptied, as kept already holds 3. A link to an ID
                    // without a record fails at the first test, which also keeps linked[slot] from
                    // adding an entry.
                    const bool sound =
                        other != byId.end() && other->second->kind == OtherKind(record.kind) &&
                        linked[slot].count(record.id) != 0 && kept.insert(slot).second;
                    if (!sound) {
                        note(std::string(kindName(record.kind)) + " " + std::to_string(record.id) +
                             ": its link to " + std::to_string(slot) + " is emptied");
                        slot = EmptyLinkSlot;
                    }
                    // The comparison adds 1 for a slot that survived. Emptied slots stay where
                    // they are; the blocks are not closed up.
                    occupied += slot != EmptyLinkSlot;
                }
                writeAt(result_.data, offset, links);
            }
            if (record.header.LinkCount != occupied) {
                // The copy in records_ and the header in the data are changed together.
                record.header.LinkCount = occupied;
                writeAt(result_.data, record.offset, record.header);
            }
        }
    }

    void writeCounts() {
        for (const Record& record : records_) {
            ++(record.kind == RecordKindPerson ? result_.persons : result_.groups);
        }
        // Both corrections below work on this one copy, so the second write keeps the DeletedBytes
        // set by the first. A header that is already right is not written and gives no note.
        DataFileHeader header = readAt<DataFileHeader>(result_.data, 0);
        if (header.DeletedBytes != deletedBytes_) {
            note("the data file's header counts " + std::to_string(header.DeletedBytes) +
                 " bytes of deleted records; now " + std::to_string(deletedBytes_));
            header.DeletedBytes = deletedBytes_;
            writeAt(result_.data, 0, header);
        }
        if (header.PersonCount != result_.persons || header.GroupCount != result_.groups) {
            note("the data file's header counts " + std::to_string(header.PersonCount) +
                 " persons and " + std::to_string(header.GroupCount) + " groups; now " +
                 std::to_string(result_.persons) + " and " + std::to_string(result_.groups));
            header.PersonCount = static_cast<WORD>(result_.persons);
            header.GroupCount = static_cast<WORD>(result_.groups);
            writeAt(result_.data, 0, header);
        }
    }

    void buildIndex() {
        std::string& index = result_.index;
        // The extra entry is the zero entry that closes the person section. With 2 persons the
        // groups start 3 entries after PersonSectionOffset.
        const DWORD groupSection =
            PersonSectionOffset + static_cast<DWORD>((result_.persons + 1) * sizeof(IndexEntry));
        append(index, IndexFileHeader{IndexFileSignature, FileFormatConstant, groupSection});
        for (WORD kind : {RecordKindPerson, RecordKindGroup}) {
            // Entries follow the order of the records in the data file, not the order of their
            // IDs.
            for (const Record& record : records_) {
                if (record.kind == kind) {
                    append(index, IndexEntry{record.offset, record.id});
                }
            }
            // Each section ends with a zero entry, even when it has no records. No real entry can
            // be mistaken for it, because walkRecords leaves out records with ID 0.
            append(index, IndexEntry{0, 0});
        }
    }

    RepairedPair result_;
    std::vector<Record> records_;
    DWORD deletedBytes_ = 0;
};

} // namespace

// The caller's bytes are not changed; the mended data, the new index and the notes come back
// together, and nothing is written to disk here. Data without a valid header throws a UserError.
RepairedPair repairPhoneBookFiles(const std::string& data) {
    return Repair(data).run();
}

} // namespace qvfax::phonebook
