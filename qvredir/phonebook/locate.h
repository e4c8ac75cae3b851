// Finding a record of an open phonebook by ID or by ordinal.
//
// A record is found only when it is sound: its RecordHeader lies wholly in
// the data file, names the kind and ID that the index gives, holds no more
// links than its blocks have slots, and its extent (the fixed part and
// BlockCount link blocks) ends inside the file, either at its end or where
// the next record's header begins. So every later read or write of the
// record stays inside it and never reaches a neighbour. A read that fails
// on the way sets the fault: the record is then not found, and the
// operation fails.
#pragma once

#include "phonebook/file_format.h"
#include "phonebook/store.h"

struct LocatedRecord {
    DWORD Offset; // of its RecordHeader in the data file
    RecordHeader Header;
};

bool LocateRecord(PhoneBookHandle* book, BOOL byOrdinal, WORD key, WORD kind, LocatedRecord& found);
// Reads and checks the header of the record that the index names.
bool ReadSoundRecord(PhoneBookHandle* book, DWORD offset, WORD kind, WORD id, LocatedRecord& found);
