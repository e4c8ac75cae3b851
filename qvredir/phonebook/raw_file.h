// The DOS file calls under the store: positioned reads and writes and the
// size of one DOS file, with nothing between (no change, no held index, no
// read ahead), and the two facts of a handle that every layer above needs
// to use them: the DOS file a kind names, and the fault that ends the
// operation. A read succeeds only when every byte asked for was read. A
// call that fails only says so: the caller knows which fault it is.
#pragma once

#include "phonebook/store.h"
#include "win/types.h"

// The largest offset and length a DOS seek or write takes (a LONG), and so
// the largest size a file of the pair can have.
constexpr DWORD LargestFileOffset = 0x7FFFFFFF;

// False on any failure and on a short read.
bool RawReadAt(HFILE file, DWORD offset, void* buffer, UINT count);
bool RawWriteAt(HFILE file, DWORD offset, const void* buffer, DWORD count);
bool RawFileSize(HFILE file, DWORD& size);
// A read of `count` bytes at `offset`: the number read (fewer where the
// file ends), or LFILE_ERROR when the seek or the read failed.
UINT RawReadUpTo(HFILE file, DWORD offset, void* buffer, UINT count);

// `file` is DataFileKind or IndexFileKind.
HFILE FileOf(const PhoneBookHandle* book, WORD file);
// Sets the handle's fault, unless one is set already: the first failure of
// an operation is the one it reports.
void SetFault(PhoneBookHandle* book, WORD fault);
