// Text documents become PostScript pages: every script reads back as
// written, lines and form feeds give the pages they should, and text that
// is not in its encoding is refused with the line and byte.
#include <gtest/gtest.h>

#include "rendered_pages.h"

using namespace qvfax::render;

namespace {

RenderedDocument render(const std::string& text, PaperSize paper = PaperSize::A4,
                        const std::string& encoding = "") {
    DocumentOptions options;
    options.paper = paper;
    options.encoding = encoding;
    return renderPostScript(text, options);
}

std::string lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
}

// The refusal's message, "" when the text was rendered.
std::string refusal(const std::string& text, const std::string& encoding = "") {
    try {
        render(text, PaperSize::A4, encoding);
    } catch (const RenderError& error) {
        EXPECT_EQ(error.reason(), RenderError::Reason::NotInEncoding) << error.what();
        return error.what();
    }
    return "";
}

} // namespace

TEST(TextPages, EveryScriptReadsBackAsWritten) {
    const std::string scripts[] = {
        "Grüße aus Köln: Müller, Straße, café, naïve, Ærøskøbing, Łódź",
        "Καλημέρα κόσμε, ευχαριστώ",
        "Привет, мир! Щедрость и ёлка",
        "你好世界，谢谢",
        "こんにちは、カタカナ",
        "안녕하세요 세계",
        "Telefon ☎ und Brief ✉",
    };
    std::string letter;
    for (const std::string& line : scripts) {
        letter += line + "\n";
    }
    const RenderedDocument rendered = render(letter);
    EXPECT_EQ(rendered.pages, 1);
    EXPECT_EQ(rendered.missingGlyphs, 0);
    const std::string text = textOfPostScript(rendered.postScript);
    for (const std::string& line : scripts) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from:\n" << text;
    }
}

// Emoji lie outside the Basic Multilingual Plane, where the PostScript
// fonts keep no character names, so they do not read back as text; they
// must still be drawn with a font that has them.
TEST(TextPages, EmojiAreDrawnWithAFontThatHasThem) {
    EXPECT_EQ(render("Thanks 😀 👍 🎉\n").missingGlyphs, 0);
    // A private-use character no font has is counted.
    EXPECT_EQ(render("\xF4\x8F\xBF\xBD\n").missingGlyphs, 1);
}

TEST(TextPages, LinesAndFormFeedsGiveThePages) {
    // 61 lines fit an A4 page, 57 a Letter page.
    const struct {
        std::string text;
        PaperSize paper;
        int pages;
    } cases[] = {
        {"", PaperSize::A4, 0},
        {"one line", PaperSize::A4, 1},
        {lines(61), PaperSize::A4, 1},
        {lines(62), PaperSize::A4, 2},
        {lines(57), PaperSize::Letter, 1},
        {lines(58), PaperSize::Letter, 2},
        {lines(300 * 61), PaperSize::A4, 300},
        {"page 1\fpage 2\fpage 3", PaperSize::A4, 3},
        {"page 1\f", PaperSize::A4, 1},
        {"page 1\n\f\n", PaperSize::A4, 2},
        {"\f\fpage 3", PaperSize::A4, 3},
        {lines(61) + "\f" + lines(1), PaperSize::A4, 2},
        {"CR LF\r\nline ends\r\n", PaperSize::A4, 1},
    };
    for (const auto& c : cases) {
        const RenderedDocument rendered = render(c.text, c.paper);
        EXPECT_EQ(rendered.pages, c.pages) << c.text.substr(0, 40);
        if (c.pages > 0 && c.pages < 10) {
            EXPECT_EQ(pagesOfPostScript(rendered.postScript), c.pages) << c.text.substr(0, 40);
        }
    }
}

TEST(TextPages, PagesHoldTheirOwnLines) {
    EXPECT_EQ(pageTextsOfPostScript(render("first\fsecond\f\fafter a blank page").postScript),
              (std::vector<std::string>{"first", "second", "", "after a blank page"}));
}

TEST(TextPages, LongLinesWrapAtWordsAndKeepEveryWord) {
    std::string paragraph;
    for (int word = 1; word <= 120; ++word) {
        paragraph += "word" + std::to_string(word) + " ";
    }
    const std::string unbroken(200, 'x');
    const std::string text =
        textOfPostScript(render(paragraph + "\n" + unbroken + "\n").postScript);
    EXPECT_EQ(squeezed(text), squeezed(paragraph) + " " + unbroken.substr(0, 81) + " " +
                                  unbroken.substr(81, 81) + " " + unbroken.substr(162));
    // 81 characters of 10 points fit a line of A4 within its margins: the
    // paragraph's 840 characters take more than ten lines.
    const std::size_t breaks = std::count(text.begin(), text.end(), '\n');
    EXPECT_GE(breaks, 11u + 3u);
}

TEST(TextPages, TabsReachTheNextStopOfEightCharacters) {
    const FaxPicture tabbed = decodeFaxPicture(faxPagesOf("\tx\n").at(0));
    const FaxPicture spaced = decodeFaxPicture(faxPagesOf("        x\n").at(0));
    EXPECT_EQ(tabbed.inkBox().left, spaced.inkBox().left);
    // 8 characters of 6 points: 48 points, 136 dots.
    EXPECT_NEAR(tabbed.inkBox().left - decodeFaxPicture(faxPagesOf("x\n").at(0)).inkBox().left, 136,
                2);
}

TEST(TextPages, TextInANamedEncodingIsConverted) {
    const struct {
        std::string bytes;
        std::string encoding;
        std::string text;
    } cases[] = {
        {"M\xFCller, \x80 12", "CP1252", "Müller, € 12"},
        {"M\x81ller", "CP437", "Müller"},
        {"\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1", "ISO-8859-7", "Καλημέρα"},
        {std::string("\xFF\xFEH\0i\0", 6), "UTF-16", "Hi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(squeezed(textOfPostScript(render(c.bytes, PaperSize::A4, c.encoding).postScript)),
                  c.text)
            << c.encoding;
    }
}

TEST(TextPages, TextNotInItsEncodingIsRefusedWithLineAndByte) {
    EXPECT_EQ(refusal("Dear Mr M\xFCller,\n"), "the text is not UTF-8: line 1, byte 10 (0xFC)");
    EXPECT_EQ(refusal("first\nsecond\nthird \xE2\x82"),
              "the text is not UTF-8: line 3, byte 7 (0xE2)");
    EXPECT_EQ(refusal("ok\n\xC3\x28"), "the text is not UTF-8: line 2, byte 1 (0xC3)");
    EXPECT_EQ(refusal("line one\nabc\x81", "CP1252"),
              "the text is not CP1252: line 2, byte 4 (0x81)");
    EXPECT_EQ(refusal("valid UTF-8 with a BOM \xEF\xBB\xBF"), "");
}

TEST(TextPages, AnUnknownEncodingIsRefused) {
    try {
        render("text", PaperSize::A4, "NO-SUCH-ENCODING");
        FAIL() << "rendered";
    } catch (const RenderError& error) {
        EXPECT_STREQ(error.what(), "there is no text encoding named NO-SUCH-ENCODING");
    }
}

TEST(TextPages, MoreThanThePageLimitIsRefusedBeforeItIsDrawnFurther) {
    DocumentOptions options;
    options.limits.pages = 3;
    EXPECT_EQ(renderPostScript(lines(3 * 61), options).pages, 3);
    try {
        renderPostScript(lines(3 * 61 + 1), options);
        FAIL() << "rendered";
    } catch (const RenderError& error) {
        EXPECT_EQ(error.reason(), RenderError::Reason::TooManyPages);
        EXPECT_STREQ(error.what(), "the fax would have more than 3 pages, the most it may have");
    }
}

TEST(TextPages, ADocumentOverTheSizeLimitIsRefused) {
    DocumentOptions options;
    options.limits.bytes = 1 << 20;
    const std::string text(options.limits.bytes + 1, 'x');
    try {
        renderPostScript(text, options);
        FAIL() << "rendered";
    } catch (const RenderError& error) {
        EXPECT_EQ(error.reason(), RenderError::Reason::TooLarge);
        EXPECT_STREQ(error.what(),
                     "the document takes 1.1 MB, more than the 1 MB a fax document may take");
    }
}
