// The workstation's ANSI code page at the edge of the terminal. Windows
// hold their text in that code page (workstation.ini [CodePages] ANSI=,
// 1252 when not set); the terminal speaks its locale's encoding. Each byte
// of a window's text is shown as the Unicode character it stands for, and
// a character typed at the terminal becomes the byte of that character.
//
// Invariants: a byte the code page gives no character, or whose character
// the terminal's locale (LC_CTYPE when the tables were built) cannot show
// in one cell, is shown as "?"; a typed character has a byte only when the
// code page holds it, and then the byte's character is that character.
// Only single-byte code pages are known whole: of a multi-byte one, only
// the bytes that stand for a character on their own.
#pragma once

#include <array>
#include <optional>

#include "desktops/ansi_code_page.h"

namespace desktops {

class AnsiCharacters {
  public:
    // No code page: every byte is shown as "?", no character has a byte.
    AnsiCharacters();
    explicit AnsiCharacters(const AnsiCodePage& codePage);
    // The ANSI code page of the workstation.
    static AnsiCharacters ofWorkstation();

    // What the terminal shows for `byte`.
    wchar_t shown(unsigned char byte) const { return shown_[byte]; }
    // The byte of `character`; nothing when the code page lacks it.
    std::optional<unsigned char> byteOf(wchar_t character) const {
        return codePage_.byteOf(character);
    }

  private:
    AnsiCodePage codePage_;
    std::array<wchar_t, 256> shown_;
};

} // namespace desktops
