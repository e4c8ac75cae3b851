// The ANSI code page between the windows' text and UTF-8, both ways.
#include <gtest/gtest.h>

#include "desktops/ansi_code_page.h"

namespace {

using desktops::AnsiCodePage;

TEST(AnsiCodePage, TextGoesToUtf8AndBack) {
    struct Case {
        const char* codePage;
        std::string ansi;
        std::string utf8;
    };
    for (const Case& c :
         {Case{"1252", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC"},
          Case{"1250", "\xA3\xF3\x64\x9F", "\xC5\x81\xC3\xB3\x64\xC5\xBA"}, Case{"1252", "", ""}}) {
        const AnsiCodePage codePage(c.codePage);
        std::string lacking;
        EXPECT_EQ(codePage.toUtf8(c.ansi), c.utf8) << c.codePage;
        EXPECT_EQ(codePage.fromUtf8(c.utf8, lacking), c.ansi) << c.codePage;
        EXPECT_EQ(lacking, "");
    }
    // A byte without a character shows as "?".
    EXPECT_EQ(AnsiCodePage("1252").toUtf8("a\x81z"), "a?z");
}

TEST(AnsiCodePage, TextTheCodePageCannotHoldHasNoAnsiForm) {
    const AnsiCodePage western("1252");
    std::string lacking;
    EXPECT_EQ(western.fromUtf8("x\xC5\x82y", lacking), std::nullopt); // l stroke
    EXPECT_EQ(lacking, "\xC5\x82");
    EXPECT_EQ(western.fromUtf8("bad \xFC byte", lacking), std::nullopt); // no UTF-8
    EXPECT_EQ(lacking, "");
    EXPECT_EQ(AnsiCodePage().fromUtf8("A", lacking), std::nullopt);
    EXPECT_EQ(lacking, "A");
}

} // namespace
