// The two files of a phonebook, byte by byte.
//
// Data file (".pbf"):  DataFileHeader, then records, each appended at the end
// of the file when it is created or moved; nothing is ever removed. A record
// is a RecordHeader, its fixed part (PersonRecord or GroupRecord) and
// BlockCount link blocks of 64 slots. Each record's ID lies twice: in its
// header and in the first word of its fixed part; deleting and moving change
// only the header's copy (DeletedRecordId, MovedRecordId).
//
// Index file (".idx"): IndexFileHeader, then the person section from offset
// PersonSectionOffset and the group section from GroupSectionOffset, each of
// IndexEntry items in the order: exactly PersonCount (GroupCount) live
// entries, then free entries (ID FreeEntryId), then an end entry of zero
// bytes. The group end entry is the last entry of the file and the person
// end entry lies right in front of the group section.
//
// Every integer is little-endian, as the host is (records.h asserts it).
#pragma once

#include "phonebook/records.h"
#include "win/types.h"

constexpr WORD DataFileSignature = 282;
constexpr WORD IndexFileSignature = 538;
constexpr WORD FileFormatConstant = 256;

constexpr WORD DeletedRecordId = 0xFFFF;
constexpr WORD MovedRecordId = 0xFFFE;
constexpr WORD FreeEntryId = 0xFFFF;
constexpr WORD EmptyLinkSlot = 0xFFFF;
constexpr WORD HighestRecordId = 0xFFFE;

constexpr WORD LinkSlotsPerBlock = 64;

#pragma pack(push, 1)
struct DataFileHeader {
    WORD Signature; // DataFileSignature: the only thing checked on open
    WORD Constant;  // FileFormatConstant, never interpreted
    WORD PersonCount;
    WORD GroupCount;
    DWORD DeletedBytes; // fixed parts and link blocks of deleted records
};

struct RecordHeader {
    WORD Kind;       // RecordKind
    WORD Id;         // DeletedRecordId once deleted, MovedRecordId on a moved-away copy
    WORD LinkCount;  // occupied slots of the link blocks
    WORD BlockCount; // link blocks behind the fixed part
};

struct LinkBlock {
    WORD Slots[LinkSlotsPerBlock]; // linked IDs of the other kind, or EmptyLinkSlot
};

struct IndexFileHeader {
    WORD Signature; // IndexFileSignature, never checked
    WORD Constant;  // FileFormatConstant, never interpreted
    DWORD GroupSectionOffset;
};

struct IndexEntry {
    DWORD DataOffset; // the record's RecordHeader; 0 only in an end entry
    WORD Id;          // FreeEntryId for a free entry; 0 only in an end entry
};
#pragma pack(pop)

static_assert(sizeof(DataFileHeader) == 12);
static_assert(sizeof(RecordHeader) == 8);
static_assert(sizeof(LinkBlock) == 128);
static_assert(sizeof(IndexFileHeader) == 8);
static_assert(sizeof(IndexEntry) == 6);

constexpr DWORD PersonSectionOffset = sizeof(IndexFileHeader);
// A new index file: the header and the two end entries.
constexpr DWORD NewGroupSectionOffset = PersonSectionOffset + sizeof(IndexEntry);

// Size of the fixed part of a record of the kind.
constexpr DWORD FixedPartSize(WORD kind) {
    return kind == RecordKindPerson ? sizeof(PersonRecord) : sizeof(GroupRecord);
}
// Size of a whole record in the data file.
constexpr DWORD RecordSize(WORD kind, DWORD blockCount) {
    return sizeof(RecordHeader) + FixedPartSize(kind) + sizeof(LinkBlock) * blockCount;
}
// Where link block `block` of a record lies.
constexpr DWORD LinkBlockOffset(DWORD recordOffset, WORD kind, DWORD block) {
    return recordOffset + sizeof(RecordHeader) + FixedPartSize(kind) + sizeof(LinkBlock) * block;
}
constexpr bool IsEndEntry(const IndexEntry& entry) {
    return entry.Id == 0;
}
constexpr bool IsLiveEntry(const IndexEntry& entry) {
    return entry.Id != 0 && entry.Id != FreeEntryId;
}
constexpr WORD OtherKind(WORD kind) {
    return kind == RecordKindPerson ? RecordKindGroup : RecordKindPerson;
}
