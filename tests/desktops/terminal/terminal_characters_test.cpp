// The ANSI code page at the terminal's edge: which character each byte is
// shown as in the terminal's locale, and which byte a typed character
// becomes, for the code pages a workstation names.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "terminal_characters.h"

namespace {

using desktops::AnsiCharacters;

// The character type of the locale set to `name` while it lives.
class CharacterLocale {
  public:
    explicit CharacterLocale(const char* name) : before_(std::setlocale(LC_CTYPE, nullptr)) {
        EXPECT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name;
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, before_.c_str()); }
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

  private:
    std::string before_;
};

struct CodePageCase {
    const char* codePage;
    unsigned char byte;
    std::optional<wchar_t> character; // what the byte stands for
    wchar_t shown;                    // on a UTF-8 terminal
};

TEST(AnsiCharacters, EachByteIsShownAsItsCharacterAndTypedBack) {
    const CodePageCase cases[] = {
        {"1252", 'A', L'A', L'A'},
        {"1252", 0xFC, L'\u00FC', L'\u00FC'}, // u diaeresis
        {"1252", 0x80, L'\u20AC', L'\u20AC'}, // euro sign
        {"1252", 0xA0, L'\u00A0', L'\u00A0'}, // no-break space
        {"1252", 0x81, std::nullopt, L'?'},   // no character in 1252
        {"1252", 0x07, L'\a', L'?'},          // a control character takes no cell
        {"1250", 0xB3, L'\u0142', L'\u0142'}, // l stroke
        {"1250", 0xFC, L'\u00FC', L'\u00FC'},
        {"1251", 0xC0, L'\u0410', L'\u0410'}, // Cyrillic A
        // Of a multi-byte code page, only the bytes that stand alone.
        {"932", 'A', L'A', L'A'},
        {"932", 0x82, std::nullopt, L'?'},
        // A code page iconv does not know, or a name that is no plain name,
        // is taken as 1252.
        {"99999", 0xFC, L'\u00FC', L'\u00FC'},
        {"../1250", 0xB3, L'\u00B3', L'\u00B3'}, // superscript three in 1252
        {"", 0x80, L'\u20AC', L'\u20AC'},
    };
    CharacterLocale utf8("C.UTF-8");
    for (const CodePageCase& c : cases) {
        const AnsiCharacters characters(desktops::AnsiCodePage(c.codePage));
        const std::string what = std::string("code page \"") + c.codePage + "\", byte " +
                                 std::to_string(static_cast<int>(c.byte));
        EXPECT_EQ(characters.shown(c.byte), c.shown) << what;
        if (c.character) {
            EXPECT_EQ(characters.byteOf(*c.character), c.byte) << what;
        }
    }
}

TEST(AnsiCharacters, ACharacterTheCodePageLacksHasNoByte) {
    CharacterLocale utf8("C.UTF-8");
    const AnsiCharacters western(desktops::AnsiCodePage("1252"));
    EXPECT_EQ(western.byteOf(L'\u0142'), std::nullopt); // l stroke
    EXPECT_EQ(western.byteOf(L'\u0410'), std::nullopt); // Cyrillic A
    EXPECT_EQ(western.byteOf(L'\u20AC'), 0x80);
    const AnsiCharacters none;
    EXPECT_EQ(none.byteOf(L'A'), std::nullopt);
    EXPECT_EQ(none.shown('A'), L'?');
}

TEST(AnsiCharacters, WhatTheLocaleCannotShowIsShownAsAQuestionMark) {
    CharacterLocale plain("C");
    const AnsiCharacters western(desktops::AnsiCodePage("1252"));
    EXPECT_EQ(western.shown('A'), L'A');
    EXPECT_EQ(western.shown(0xFC), L'?');
    // What the code page holds can still be typed.
    EXPECT_EQ(western.byteOf(L'\u00FC'), 0xFC);
}

} // namespace
