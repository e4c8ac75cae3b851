// The two conversion tables between the workstation's ANSI and OEM code
// pages. They are built when a session starts, from the code pages named
// in workstation.ini [CodePages] (OEM default 437, ANSI default 1252), and
// dropped when it ends.
//
// Invariants of built tables: bytes 0 to 127 map to themselves; a
// character present in both code pages maps to its own counterpart in both
// directions; any other character maps to its closest single character, or
// to "?" when there is none.
#pragma once

#include <array>

namespace platform::codepage {

using Table = std::array<unsigned char, 256>;

// Null while no session runs.
const Table* ansiToOemTable();
const Table* oemToAnsiTable();

} // namespace platform::codepage
