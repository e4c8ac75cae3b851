// lstrcmp, lstrcmpi, lstrlen, lstrcpy and lstrcat.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "win/strings.h"

namespace {

struct Comparison {
    const char* a;
    const char* b;
    INT exact;   // lstrcmp
    INT anyCase; // lstrcmpi
};

TEST(Lstr, ComparesBytesOrLettersWithoutRegardToCase) {
    const Comparison cases[] = {
        {"abc", "abc", 0, 0},        {"abc", "abd", -1, -1},
        {"abd", "abc", 1, 1},        {"ab", "abc", -1, -1},
        {"", "a", -1, -1},           {"Smith", "SMITH", 1, 0},
        {"B", "a", -1, 1},    // bytes: 'B' < 'a'; letters: a < b
        {"_x", "ax", -1, -1}, // "_" sorts before letters either way
        {"_x", "Ax", 1, -1},         {"\xE9t\xE9", "\xC9T\xC9", 1, 0}, // e acute and E acute (ANSI)
        {"\x8A", "\x9A", -1, 0},                                       // S caron
        {"\x9F", "\xFF", -1, 0},                                       // Y diaeresis
        {"\xD7", "\xF7", -1, -1},    // multiplication and division signs are no letters
        {"\xE9", "z", 1, -1},        // bytes compare unsigned; e acute collates beside e
        {"1", "[", -1, 1},           // symbols collate before digits
        {"cote", "C\xD4TE", 1, -1},  // o circumflex after plain o ...
        {"c\xF4te", "coter", 1, -1}, // ... but the letters decide first
        {"\xE6", "AE", 1, 1},        // the ae ligature after the two letters it stands for
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << c.a << " vs " << c.b;
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.anyCase) << c.a << " vs " << c.b;
    }
}

// The order of a sorted list: symbols (in the order of their codes), then
// digits, then letters without regard to case, accented letters beside
// their base letter, the sharp s as "ss", thorn after z.
TEST(Lstr, CollatesSymbolsThenDigitsThenLetters) {
    std::vector<std::string> texts{"zeta",
                                   "\xDEorn",
                                   "Zed",
                                   "[Sales]",
                                   "42 Street",
                                   "\xC9mile",
                                   "emma",
                                   "Esser",
                                   "Ma\xDF",
                                   "Mass",
                                   "Masse",
                                   "_under",
                                   "\xFC"
                                   "ber",
                                   "Ueda",
                                   "~tilde",
                                   "\xA7 para",
                                   " blank",
                                   "Muller",
                                   "M\xFCller",
                                   "Mullers",
                                   "\xB2 two",
                                   "2 two",
                                   "3 three",
                                   "#hash"};
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpi(a.c_str(), b.c_str()) < 0;
    });
    const std::vector<std::string> expected{" blank",
                                            "#hash",
                                            "[Sales]",
                                            "_under",
                                            "~tilde",
                                            "\xA7 para",
                                            "2 two",
                                            "\xB2 two",
                                            "3 three",
                                            "42 Street",
                                            "\xC9mile",
                                            "emma",
                                            "Esser",
                                            "Mass",
                                            "Ma\xDF",
                                            "Masse",
                                            "Muller",
                                            "M\xFCller",
                                            "Mullers",
                                            "\xFC"
                                            "ber",
                                            "Ueda",
                                            "Zed",
                                            "zeta",
                                            "\xDEorn"};
    EXPECT_EQ(texts, expected);
}

TEST(Lstr, NullTextCountsAsEmpty) {
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpi("a", nullptr), 1);
    char buffer[4] = "xyz";
    EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr);
    EXPECT_EQ(lstrcat(nullptr, "a"), nullptr);
    EXPECT_STREQ(buffer, "xyz");
}

TEST(Lstr, CopiesAndAppends) {
    char buffer[16];
    EXPECT_EQ(lstrcpy(buffer, "Fax"), buffer);
    EXPECT_EQ(lstrcat(buffer, " job"), buffer);
    EXPECT_STREQ(buffer, "Fax job");
    EXPECT_EQ(lstrlen(buffer), 7);
    EXPECT_EQ(lstrlen(""), 0);
}

} // namespace
