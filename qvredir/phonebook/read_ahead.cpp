// The files read ahead (see read_ahead.h).
#include "phonebook/read_ahead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "phonebook/held_pair.h"
#include "phonebook/raw_file.h"
#include "win/kernel.h"

namespace {

constexpr DWORD FirstSpan = 4096;

bool Covers(const ReadWindow& window, DWORD offset, UINT count) {
    if (offset < window.Start || offset - window.Start > window.Length) {
        return false;
    }
    return offset - window.Start + count <= window.Length || window.AtEnd;
}

// Reads the stretch from `offset` on: longer while the reads go on
// forward, short again after a jump. A read a little behind the stretch
// goes on forward too.
bool Fill(PhoneBookHandle* book, WORD file, DWORD offset, UINT count) {
    HeldPair& held = *book->Held;
    ReadWindow& window = held.Windows[file];
    const std::uint64_t start = window.Start;
    const bool onward = window.Length > 0 && offset + std::uint64_t{FirstSpan} >= start &&
                        offset <= start + window.Length + window.Span;
    window.Span = onward ? std::min<DWORD>(window.Span * 2, ReadAheadSize) : FirstSpan;
    const auto asked = static_cast<UINT>(std::max<DWORD>(window.Span, count));
    const UINT read = RawReadUpTo(FileOf(book, file), offset, held.Buffers[file], asked);
    if (read == LFILE_ERROR) {
        window.Length = 0;
        window.AtEnd = false;
        return false;
    }
    window.Start = offset;
    window.Length = read;
    window.AtEnd = read < asked;
    return true;
}

} // namespace

UINT ReadFileUpTo(PhoneBookHandle* book, WORD file, DWORD offset, void* buffer, UINT count) {
    HeldPair* held = book->Held;
    if (held == nullptr || count == 0 || count > ReadAheadSize) {
        return RawReadUpTo(FileOf(book, file), offset, buffer, count);
    }
    const ReadWindow& window = held->Windows[file];
    if (!Covers(window, offset, count) && !Fill(book, file, offset, count)) {
        return LFILE_ERROR;
    }
    const DWORD from = offset - window.Start;
    const auto got = static_cast<UINT>(std::min<DWORD>(count, window.Length - from));
    std::memcpy(buffer, held->Buffers[file] + from, got);
    return got;
}

void ForgetReadAhead(PhoneBookHandle* book) {
    if (HeldPair* held = book->Held) {
        for (ReadWindow& window : held->Windows) {
            window = {};
        }
    }
}
