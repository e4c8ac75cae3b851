// KERNEL: global memory, private settings files, DOS files and services,
// the environment, strings and modules.
#pragma once

#include "win/export.h"
#include "win/types.h"

// ---- Global memory -------------------------------------------------------
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = GMEM_DDESHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A handle (a small number, never 0) or 0 when the block cannot be had.
// Blocks are at most 16 MB less 64 KB, as in the enhanced-mode heap.
QVWIN_EXPORT HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// Moves the block when it must grow; the pointer from an earlier lock is
// then stale, so callers lock the block again. The contents are kept; the
// new part is zero-filled with GMEM_ZEROINIT. 0 on failure, the block then
// unchanged.
QVWIN_EXPORT HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
// Counts a lock; null for an unknown or empty (0-byte) block.
QVWIN_EXPORT LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this unlock.
QVWIN_EXPORT BOOL GlobalUnlock(HGLOBAL block);
// 0 when freed (locked or not), the handle itself when it could not be.
QVWIN_EXPORT HGLOBAL GlobalFree(HGLOBAL block);
// The handle of the block that holds the given address, 0 for none.
QVWIN_EXPORT HGLOBAL GlobalHandle(LPCVOID address);
QVWIN_EXPORT DWORD GlobalSize(HGLOBAL block);

// The module's local heap; the start-up routine of a library calls it.
QVWIN_EXPORT BOOL LocalInit(WORD segment, UINT start, UINT end);
QVWIN_EXPORT void UnlockData(WORD segment);

// ---- Private settings files ----------------------------------------------
// A bare file name is looked for in the Windows directory; any other name is
// a DOS path. Sections and keys match without regard to case.
// The leading decimal digits of the value (an optional minus first), the
// default when the key is missing or empty.
QVWIN_EXPORT UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
// At most size - 1 characters, always terminated; the count copied. A null
// key lists the section's keys (a null section the sections) as
// NUL-terminated names closed by one more NUL.
QVWIN_EXPORT INT GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue,
                                         LPSTR buffer, INT size, LPCSTR file);
// A null value removes the key, a null key the whole section. Every other
// line of the file is kept; the file is replaced atomically. FALSE for a
// name or value holding a line break, or a file that cannot be written.
QVWIN_EXPORT BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- DOS files -----------------------------------------------------------
constexpr INT OF_READ = 0x0000;
constexpr INT OF_WRITE = 0x0001;
constexpr INT OF_READWRITE = 0x0002;
constexpr INT OF_SHARE_COMPAT = 0x0000;
constexpr INT OF_SHARE_EXCLUSIVE = 0x0010;
constexpr INT OF_SHARE_DENY_WRITE = 0x0020;
constexpr INT OF_SHARE_DENY_READ = 0x0030;
constexpr INT OF_SHARE_DENY_NONE = 0x0040;

constexpr HFILE HFILE_ERROR = -1;
constexpr UINT LFILE_ERROR = 0xFFFF;

constexpr INT FILE_BEGIN = 0;
constexpr INT FILE_CURRENT = 1;
constexpr INT FILE_END = 2;

// Handles are never 0 (the first is 5); HFILE_ERROR for a missing file, a
// mode the sharing rules refuse (judged against the open handles of every
// process), a file that is not a regular one, a symbolic link that leads
// outside every mapped drive when writing, or an injected fault.
QVWIN_EXPORT HFILE _lopen(LPCSTR path, INT mode);
// Creates the file, or empties one that exists; opened for reading and writing.
QVWIN_EXPORT HFILE _lcreat(LPCSTR path, INT attributes);
QVWIN_EXPORT UINT _lread(HFILE file, LPVOID buffer, UINT count);
// A count of 0 sets the end of the file at the current position.
QVWIN_EXPORT UINT _lwrite(HFILE file, LPCSTR buffer, UINT count);
// The same for a count of more than 64 KB less one: the bytes written, or
// HFILE_ERROR.
QVWIN_EXPORT LONG _hwrite(HFILE file, LPCSTR buffer, LONG count);
QVWIN_EXPORT LONG _llseek(HFILE file, LONG offset, INT origin);
QVWIN_EXPORT HFILE _lclose(HFILE file);

// DOS error codes of the services below.
constexpr WORD DOS_ERROR_INVALID_FUNCTION = 1; // the file system keeps no locks
constexpr WORD DOS_ERROR_FILE_NOT_FOUND = 2;
constexpr WORD DOS_ERROR_PATH_NOT_FOUND = 3;
constexpr WORD DOS_ERROR_ACCESS_DENIED = 5;
constexpr WORD DOS_ERROR_INVALID_HANDLE = 6;
constexpr WORD DOS_ERROR_WRITE_FAULT = 29;
constexpr WORD DOS_ERROR_LOCK_VIOLATION = 33;

// Writes what the file holds through to the disk (Commit File), so that it
// outlives a crash of the machine: 0, or DOS_ERROR_WRITE_FAULT.
QVWIN_EXPORT WORD DosCommitFile(HFILE file);

// Locks a region of an open file against every other handle, in this
// process or any other, on this workstation or another one sharing the
// file server (Lock/Unlock File Region, with shared locks beside the
// exclusive ones). Shared locks of several handles go together; an
// exclusive lock goes with no other lock on the region. The handle's
// access must allow it: reading for a shared lock, writing for an
// exclusive one. A handle that locks a region it holds already changes the
// lock's kind. A lock held by another handle is waited for, up to
// `waitMilliseconds`; then DOS_ERROR_LOCK_VIOLATION. Locks go with the
// handle: closing it, or the end of its process, releases them. Regions
// lie below 4 GB (offset + length); a length of 0 locks nothing.
constexpr WORD DOS_LOCK_EXCLUSIVE = 0;
constexpr WORD DOS_LOCK_SHARED = 1;
QVWIN_EXPORT WORD DosLockRegion(HFILE file, DWORD offset, DWORD length, WORD kind,
                                DWORD waitMilliseconds);
QVWIN_EXPORT WORD DosUnlockRegion(HFILE file, DWORD offset, DWORD length);

// ---- DOS services (INT 21h) ----------------------------------------------
struct DOSDATE {
    WORD year;
    BYTE month;
    BYTE day;
    BYTE dayOfWeek; // 0 Sunday
};
struct DOSTIME {
    BYTE hour;
    BYTE minute;
    BYTE second;
    BYTE hundredths;
};
QVWIN_EXPORT void DosGetDate(DOSDATE* date);
QVWIN_EXPORT void DosGetTime(DOSTIME* time);
// 0 on success, else the DOS error code (2 file not found, 3 path not
// found, 5 access denied: a folder, a read-only file, a file open in any
// process).
QVWIN_EXPORT WORD DosDeleteFile(LPCSTR path);
// The attributes of a file or folder (Get File Attributes): 0 with
// *attributes set, else 2 file not found or 3 path not found (a folder on
// the way is missing, the drive is not mapped, the name is not a DOS name).
constexpr WORD DOS_ATTRIBUTE_READ_ONLY = 0x01;
constexpr WORD DOS_ATTRIBUTE_DIRECTORY = 0x10;
QVWIN_EXPORT WORD DosGetFileAttributes(LPCSTR path, WORD* attributes);

// ---- Environment and directories -----------------------------------------
// NUL-terminated strings, the block ending with an empty string. Built
// anew from the process environment at each call; the block of an earlier
// call is then no longer valid.
QVWIN_EXPORT LPSTR GetDOSEnvironment();
// "C:\WINDOWS" or what workstation.ini says; the length copied, or the size
// needed (with the NUL) when the buffer is too small.
QVWIN_EXPORT UINT GetWindowsDirectory(LPSTR buffer, UINT size);

// ---- Modules and resources -----------------------------------------------
QVWIN_EXPORT HINSTANCE LoadLibrary(LPCSTR moduleName); // >= 32 on success
QVWIN_EXPORT void FreeLibrary(HINSTANCE module);
QVWIN_EXPORT HMODULE GetModuleHandle(LPCSTR moduleName);
// By name without regard to case, or by ordinal through MAKEINTRESOURCE.
QVWIN_EXPORT FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
QVWIN_EXPORT INT LoadString(HINSTANCE module, UINT id, LPSTR buffer, INT size);
// The data of a module's resource (see win/module.h), found by name without
// regard to case or by number (MAKEINTRESOURCE); null when there is none.
QVWIN_EXPORT LPCVOID FindModuleResource(HINSTANCE module, WORD type, LPCSTR name);
