// AnsiToOem and OemToAnsi between the default code pages (ANSI 1252, OEM
// 437) and configured ones: characters in both code pages round-trip,
// others become their closest character or "?", ASCII stays, NUL ends the
// text, and the counted forms convert exactly their length.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "platform/session.h"
#include "temp_workstation.h"
#include "win/keyboard.h"

namespace {

// Converted in place, as callers often do.
std::string toOem(std::string text) {
    AnsiToOem(text.c_str(), text.data());
    return text;
}
std::string toAnsi(std::string text) {
    OemToAnsi(text.c_str(), text.data());
    return text;
}

std::string byte(int value) {
    return std::string(1, static_cast<char>(value));
}

struct Pair {
    int ansi;
    int oem;
};

// Characters of both code pages: e acute, u diaeresis, A diaeresis, sharp s,
// pound, n tilde, inverted question mark, degree, one half, micro, c
// cedilla, A ring, AE, inverted exclamation mark, left guillemet, plus-minus,
// y diaeresis, feminine ordinal.
const Pair sharedCharacters[] = {
    {0xE9, 0x82}, {0xFC, 0x81}, {0xC4, 0x8E}, {0xDF, 0xE1}, {0xA3, 0x9C}, {0xF1, 0xA4},
    {0xBF, 0xA8}, {0xB0, 0xF8}, {0xBD, 0xAB}, {0xB5, 0xE6}, {0xE7, 0x87}, {0xC5, 0x8F},
    {0xC6, 0x92}, {0xA1, 0xAD}, {0xAB, 0xAE}, {0xB1, 0xF1}, {0xFF, 0x98}, {0xAA, 0xA6},
};

TEST(AnsiOem, SharedCharactersConvertBothWaysUnchanged) {
    TempWorkstation workstation;
    for (const auto& pair : sharedCharacters) {
        EXPECT_EQ(toOem(byte(pair.ansi)), byte(pair.oem)) << std::hex << pair.ansi;
        EXPECT_EQ(toAnsi(byte(pair.oem)), byte(pair.ansi)) << std::hex << pair.oem;
    }
    EXPECT_EQ(toOem("Jos\xE9 M\xFCller"), "Jos\x82 M\x81ller");
    EXPECT_EQ(toAnsi("Jos\x82 M\x81ller"), "Jos\xE9 M\xFCller");
}

TEST(AnsiOem, AsciiStaysAsItIs) {
    TempWorkstation workstation;
    std::string ascii;
    for (int c = 1; c < 128; ++c) {
        ascii += static_cast<char>(c);
    }
    EXPECT_EQ(toOem(ascii), ascii);
    EXPECT_EQ(toAnsi(ascii), ascii);
}

TEST(AnsiOem, CharacterWithoutCounterpartBecomesItsClosestOrAQuestionMark) {
    TempWorkstation workstation;
    struct Closest {
        int from;
        int to;
    };
    const Closest ansiToOem[] = {
        {0xC0, 'A'}, // A grave
        {0x8A, 'S'}, // S caron
        {0x93, '"'}, // left double quotation mark
        {0x96, '-'}, // en dash
        {0x80, '?'}, // euro sign: only "EUR" comes close
        {0xA9, '?'}, // copyright sign: only "(C)"
        {0x81, '?'}, // no character in code page 1252
    };
    for (const auto& c : ansiToOem) {
        EXPECT_EQ(toOem(byte(c.from)), byte(c.to)) << std::hex << c.from;
    }
    const Closest oemToAnsi[] = {
        {0xC4, '-'},  // box drawing horizontal
        {0xB3, '|'},  // box drawing vertical
        {0xDA, '+'},  // box drawing corner
        {0xF9, 0x95}, // bullet operator: bullet
        {0xB0, '?'},  // light shade
        {0xF2, '?'},  // greater-than or equal to: only ">="
    };
    for (const auto& c : oemToAnsi) {
        EXPECT_EQ(toAnsi(byte(c.from)), byte(c.to)) << std::hex << c.from;
    }
}

TEST(AnsiOem, NulEndsTheTextButNotACountedBuffer) {
    TempWorkstation workstation;
    const char source[] = "\xE9\0\xE9";
    char text[4] = {'x', 'x', 'x', 'x'};
    AnsiToOem(source, text);
    EXPECT_EQ(std::string(text, 4), std::string("\x82\0xx", 4));

    char counted[5] = {'x', 'x', 'x', 'x', 'x'};
    AnsiToOemBuff(source, counted, 3);
    EXPECT_EQ(std::string(counted, 5), std::string("\x82\0\x82xx", 5));
    OemToAnsiBuff(counted, counted, 3);
    EXPECT_EQ(std::string(counted, 5), std::string("\xE9\0\xE9xx", 5));
    OemToAnsiBuff("\x82", counted, 0);
    EXPECT_EQ(counted[0], '\xE9') << "a length of 0 converts nothing";
}

// A new session after workstation.ini was given these code pages.
void restartWithCodePages(const TempWorkstation& workstation, const std::string& oem,
                          const std::string& ansi) {
    platform::endSession();
    const auto file = workstation.path("workstation.ini");
    platform::IniFile ini;
    std::string error;
    ASSERT_TRUE(ini.load(file, error)) << error;
    ASSERT_TRUE(ini.set("CodePages", "OEM", oem));
    ASSERT_TRUE(ini.set("CodePages", "ANSI", ansi));
    ASSERT_TRUE(ini.save(file, error)) << error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
}

TEST(AnsiOem, UsesTheCodePagesOfTheWorkstation) {
    TempWorkstation workstation;
    EXPECT_EQ(toOem("\xD8"), "O") << "O stroke is not in code page 437";

    restartWithCodePages(workstation, "850", "1252");
    EXPECT_EQ(toOem("\xD8\xF8"), "\x9D\x9B");
    EXPECT_EQ(toAnsi("\x9D\x9B"), "\xD8\xF8");

    // A code page that iconv does not know, or a name that is no plain
    // name, falls back to the default.
    restartWithCodePages(workstation, "cp99999", "../1252");
    EXPECT_EQ(toOem("\xE9\xD8"), "\x82O");
}

TEST(AnsiOem, WithoutSessionTextIsCopiedUnchanged) {
    { TempWorkstation workstation; }
    EXPECT_EQ(toOem("\xE9\x80"), "\xE9\x80");
    EXPECT_EQ(toAnsi("\x82"), "\x82");
}

} // namespace
