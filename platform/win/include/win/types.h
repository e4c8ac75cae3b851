// Basic types of the Windows 3.1 programming interface as our platform
// provides them. Sizes follow the 16-bit originals: int-sized values are
// 16 bits wide, LONG and DWORD 32 bits. Pointers are plain host pointers;
// what the originals call a far pointer is simply a pointer here.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using INT = std::int16_t;
using BOOL = std::int16_t;
using LONG = std::int32_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;

using HANDLE = WORD;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HWND = HANDLE;
using HMENU = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HDC = HANDLE;
using HBRUSH = HANDLE;
using HGDIOBJ = HANDLE;
using HHOOK = HANDLE;
using HFILE = INT;
using HPJOB = INT;

using WPARAM = WORD;
// lParam carries host pointers in many messages (texts, buffers), so it is
// as wide as a pointer; 32-bit values packed with MAKELONG fit unchanged.
using LPARAM = std::intptr_t;
using LRESULT = LONG;
using COLORREF = DWORD;

// The generic procedure address of GetProcAddress; callers cast it to the
// procedure's real type.
using FARPROC = void (*)();

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(DWORD value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD value) {
    return static_cast<WORD>(value >> 16);
}
constexpr BYTE LOBYTE(WORD value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr BYTE HIBYTE(WORD value) {
    return static_cast<BYTE>(value >> 8);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WORD MAKEWORD(BYTE low, BYTE high) {
    return static_cast<WORD>(low | (static_cast<WORD>(high) << 8));
}

// A resource or export named by number instead of by text: the number is
// carried in the pointer itself, as in the original interface.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
inline WORD INTRESOURCE_ID(LPCSTR name) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

static_assert(sizeof(WORD) == 2 && sizeof(DWORD) == 4);
