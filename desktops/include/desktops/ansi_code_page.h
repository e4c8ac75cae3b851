// The workstation's ANSI code page as the desktops meet it. Windows hold
// their text in that code page (workstation.ini [CodePages] ANSI=, 1252
// when not set); what lies outside them, a terminal or a script, is
// Unicode: characters, and UTF-8 text.
//
// Invariants: a byte the code page gives no character has none, and every
// character has at most one byte (the first that stands for it); bytes
// 0 to 127 are ASCII in every code page iconv knows by these names. Only
// single-byte code pages are known whole: of a multi-byte one, only the
// bytes that stand for a character on their own.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace desktops {

class AnsiCodePage {
  public:
    // No code page: no byte has a character.
    AnsiCodePage() = default;
    // The code page named as workstation.ini names it: a number n is
    // iconv's "CPn", another plain name (letters, digits, "-", "_") is
    // iconv's name. A code page iconv does not know is taken as 1252, as
    // the platform's own code page tables do.
    explicit AnsiCodePage(const std::string& codePage);
    // The ANSI code page of the workstation (of the session that runs).
    static AnsiCodePage ofWorkstation();

    std::optional<wchar_t> characterOf(unsigned char byte) const { return characters_[byte]; }
    // The byte of `character`; nothing when the code page lacks it.
    std::optional<unsigned char> byteOf(wchar_t character) const;

    // ANSI text as UTF-8; a byte without a character becomes "?".
    std::string toUtf8(const std::string& ansi) const;
    // UTF-8 text as ANSI; nothing when the text is not UTF-8 or holds a
    // character the code page lacks (`lacking` then names it in UTF-8, or
    // is empty for text that is not UTF-8).
    std::optional<std::string> fromUtf8(const std::string& utf8, std::string& lacking) const;

  private:
    std::array<std::optional<wchar_t>, 256> characters_{};
};

} // namespace desktops
