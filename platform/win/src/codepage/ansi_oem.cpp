// AnsiToOem, OemToAnsi and their counted forms, over the tables of the
// running session. Source and destination may be the same buffer. Without
// a session there are no code pages and text is copied unchanged.
#include "code_page_tables.h"
#include "win/keyboard.h"

namespace {

using platform::codepage::Table;

unsigned char convert(const Table* table, char c) {
    const auto byte = static_cast<unsigned char>(c);
    return table != nullptr ? (*table)[byte] : byte;
}

// Up to and including the NUL.
void convertText(const Table* table, LPCSTR source, LPSTR destination) {
    if (source == nullptr || destination == nullptr) {
        return;
    }
    do {
        *destination++ = static_cast<char>(convert(table, *source));
    } while (*source++ != '\0');
}

void convertBuffer(const Table* table, LPCSTR source, LPSTR destination, UINT length) {
    if (source == nullptr || destination == nullptr) {
        return;
    }
    for (UINT i = 0; i < length; ++i) {
        destination[i] = static_cast<char>(convert(table, source[i]));
    }
}

} // namespace

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
    convertText(platform::codepage::ansiToOemTable(), ansi, oem);
}

void OemToAnsi(LPCSTR oem, LPSTR ansi) {
    convertText(platform::codepage::oemToAnsiTable(), oem, ansi);
}

void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT length) {
    convertBuffer(platform::codepage::ansiToOemTable(), ansi, oem, length);
}

void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT length) {
    convertBuffer(platform::codepage::oemToAnsiTable(), oem, ansi, length);
}
