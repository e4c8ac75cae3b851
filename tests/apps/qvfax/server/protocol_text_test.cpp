// Text from a job on its way onto an hfaxd connection: nothing of it can
// end a command line or start one.
#include <gtest/gtest.h>

#include "qvfax/server/protocol_text.h"

namespace {

using qvfax::server::isSafeCommandLine;
using qvfax::server::MaxCommandLine;
using qvfax::server::protocolString;

TEST(ProtocolTextTest, ValuesAreQuotedWithTheirControlCharactersAsSpaces) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"ACME", R"("ACME")"},
        {"", R"("")"},
        {R"(Ann "Q" Smith)", R"("Ann \"Q\" Smith")"},
        {R"(a\b)", R"("a\\b")"},
        {"x\r\nJKILL", R"("x  JKILL")"},
        {"tab\there\x7f\x1b[N", R"("tab here  [N")"},
        {"Müller", "\"Müller\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string quoted = protocolString(c.text, 100);
        EXPECT_EQ(quoted, c.quoted);
        EXPECT_TRUE(isSafeCommandLine("JPARM TOUSER " + quoted));
    }
}

TEST(ProtocolTextTest, LongValuesAreCutToFitTheLineWholeCharactersAndEscapesOnly) {
    // hfaxd reads a line in pieces of 512 bytes and takes the rest for a
    // command: a long sender must never reach it.
    const std::string sender(1020, 'x');
    const std::string line = "JPARM FROMUSER " + protocolString(sender, MaxCommandLine - 17);
    EXPECT_TRUE(isSafeCommandLine(line));
    EXPECT_LE(line.size() + 2, MaxCommandLine);

    const struct {
        std::string text;
        std::size_t room;
        std::string quoted;
    } cases[] = {
        {"abcdef", 5, R"("abc")"},
        {"ab\"cd", 5, R"("ab")"}, // not half of the escape
        {"aü", 4, R"("a")"},      // not half of the ü
        {"aü", 5, "\"aü\""},
        {"😀x", 6, "\"😀\""},
        {"\xff\xfe", 6, "\"\xff\xfe\""}, // stray bytes pass one by one
        {"abc", 1, R"("")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(protocolString(c.text, c.room), c.quoted);
    }
}

TEST(ProtocolTextTest, UnsafeCommandLinesAreRecognised) {
    EXPECT_TRUE(isSafeCommandLine("JSUBM"));
    EXPECT_FALSE(isSafeCommandLine("JPARM TOUSER a\r\nJKILL"));
    EXPECT_FALSE(isSafeCommandLine("JPARM TOUSER a\nb"));
    EXPECT_FALSE(isSafeCommandLine(std::string("USER a\0b", 8)));
    EXPECT_FALSE(isSafeCommandLine("JPARM X " + std::string(MaxCommandLine, 'a')));
}

} // namespace
