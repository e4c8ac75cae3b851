// Word breaking on the cell grid, as static texts and message boxes use it.
#include <gtest/gtest.h>

#include "platform/cell_text.h"

namespace {

using Lines = std::vector<std::string>;

TEST(WrapWords, BreaksAtBlanksLineFeedsAndInsideOverlongWords) {
    struct Case {
        const char* text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"fits", 10, {"fits"}},
        {"", 5, {""}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 8, {"one two", "three"}},    // the blank at the width is dropped
        {"one two three", 6, {"one", "two", "three"}}, // "two three" is 9
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
        {"a\r\nb\nc", 5, {"a", "b", "c"}},
        {"ends here\n", 20, {"ends here"}},
        {"gap\n\nafter", 20, {"gap", "", "after"}},
        {"ab", 0, {"a", "b"}}, // a width below one is one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::cells::wrapWords(c.text, c.width), c.lines)
            << '"' << c.text << "\" in " << c.width;
    }
}

} // namespace
