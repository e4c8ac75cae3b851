// Fax pages for the preview: 1728 dots wide at 204 x 196 dpi, black and
// white, one picture a page, drawn as the fax server's Ghostscript draws
// the same document's PostScript.
#include <gtest/gtest.h>

#include "rendered_pages.h"

using namespace qvfax::render;

namespace {

const std::string Letter = "Dear ACME,\n\nthe parts ship today. Grüße, Καλημέρα, 你好.\n";

std::string postScriptOfPages(int pages) {
    std::string program = "%!PS-Adobe-3.0\n";
    for (int page = 1; page <= pages; ++page) {
        program += "newpath 100 100 moveto 300 300 lineto stroke showpage\n";
    }
    return program;
}

// How many dots of `a` and `b` differ.
std::size_t differingDots(const FaxPicture& a, const FaxPicture& b) {
    std::size_t differ = 0;
    for (std::size_t dot = 0; dot < a.black.size() && dot < b.black.size(); ++dot) {
        differ += a.black[dot] != b.black[dot];
    }
    return differ;
}

std::size_t blackDots(const FaxPicture& picture) {
    return static_cast<std::size_t>(std::count(picture.black.begin(), picture.black.end(), true));
}

} // namespace

TEST(FaxPages, AreFaxWideAndAsHighAsThePaper) {
    const struct {
        PaperSize paper;
        int height;
    } cases[] = {{PaperSize::A4, 2292}, {PaperSize::Letter, 2156}};
    for (const auto& c : cases) {
        DocumentOptions options;
        options.paper = c.paper;
        for (const std::string& document : {Letter + "\f" + Letter, postScriptOfPages(2)}) {
            const auto pages = faxPagesOf(document, options);
            ASSERT_EQ(pages.size(), 2u);
            for (const std::string& png : pages) {
                const FaxPicture picture = decodeFaxPicture(png);
                EXPECT_EQ(picture.width, FaxPageWidth);
                EXPECT_EQ(picture.height, c.height);
                EXPECT_EQ(faxPageHeight(c.paper), c.height);
                EXPECT_GT(blackDots(picture), 100u);
            }
        }
    }
}

TEST(FaxPages, OnePageOnlyIsDrawnWhenAskedFor) {
    for (const std::string& document : {std::string("one\ftwo\fthree"), postScriptOfPages(3)}) {
        std::vector<int> drawn;
        const auto keep = [&drawn](int page, const std::string& png) {
            drawn.push_back(page);
            EXPECT_EQ(decodeFaxPicture(png).width, FaxPageWidth);
        };
        EXPECT_EQ(renderFaxPages(document, {}, keep, 2), 3);
        EXPECT_EQ(drawn, std::vector<int>{2});
        drawn.clear();
        EXPECT_EQ(renderFaxPages(document, {}, keep, 4), 3);
        EXPECT_TRUE(drawn.empty());
    }
}

// The preview draws text itself; the fax server's Ghostscript draws the
// PostScript that the driver wrote. Their pages must agree.
TEST(FaxPages, ThePreviewShowsWhatGhostscriptMakesOfThePostScript) {
    const std::string text = Letter + "\tTabbed\n" + std::string(150, 'w') + "\n";
    const auto drawn = faxPagesOf(text);
    const auto ofPostScript = faxPagesOf(renderPostScript(text, {}).postScript);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(ofPostScript.size(), 1u);
    const FaxPicture preview = decodeFaxPicture(drawn[0]);
    const FaxPicture fax = decodeFaxPicture(ofPostScript[0]);
    const FaxPicture::Box a = preview.inkBox();
    const FaxPicture::Box b = fax.inkBox();
    EXPECT_NEAR(a.left, b.left, 3);
    EXPECT_NEAR(a.top, b.top, 3);
    EXPECT_NEAR(a.right, b.right, 3);
    EXPECT_NEAR(a.bottom, b.bottom, 3);
    // Glyph edges fall on different dots; the glyphs themselves do not move.
    EXPECT_LT(differingDots(preview, fax), blackDots(fax) / 2);
}

TEST(FaxPages, PostScriptIsPassedOnAsItIsWithItsPagesCounted) {
    const std::string program = postScriptOfPages(3);
    const RenderedDocument rendered = renderPostScript(program, {});
    EXPECT_EQ(rendered.pages, 3);
    EXPECT_EQ(rendered.postScript, program);
}

TEST(FaxPages, RefusalsSayWhatIsWrong) {
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                     16),
         "the document is not text, PDF, PostScript or an image"},
        {"%!PS\n1 0 div\n",
         "Ghostscript cannot read the PostScript: Error: /undefinedresult in --div--"},
    };
    for (const auto& c : cases) {
        try {
            renderPostScript(c.document, {});
            ADD_FAILURE() << "rendered " << c.document;
        } catch (const RenderError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_THROW(faxPagesOf(c.document), RenderError);
    }
}

TEST(SeveralDocuments, FollowOneAnotherInOneFax) {
    const std::string pdf = pdfOfPostScript(renderPostScript("pdf 1\fpdf 2", {}).postScript);
    const std::string program = "%!PS\n/Helvetica findfont 20 scalefont setfont 72 700 moveto "
                                "(program page) show showpage\n";
    PostScriptPages job({});
    EXPECT_EQ(job.add("text 1\ftext 2"), DocumentKind::Text);
    EXPECT_EQ(job.add(pdf), DocumentKind::Pdf);
    EXPECT_EQ(job.add(program), DocumentKind::PostScript);
    EXPECT_EQ(job.add("text 3"), DocumentKind::Text);
    const RenderedDocument rendered = job.finish();
    EXPECT_EQ(rendered.pages, 6);
    EXPECT_EQ(
        pageTextsOfPostScript(rendered.postScript),
        (std::vector<std::string>{"text 1", "text 2", "pdf 1", "pdf 2", "program page", "text 3"}));

    std::vector<int> numbers;
    FaxPages preview({}, [&numbers](int page, const std::string&) { numbers.push_back(page); });
    for (const std::string& document : {std::string("text 1\ftext 2"), pdf, program}) {
        preview.add(document);
    }
    EXPECT_EQ(preview.pages(), 5);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    for (const int only : {2, 5}) {
        numbers.clear();
        FaxPages one(
            {}, [&numbers](int page, const std::string&) { numbers.push_back(page); }, only);
        for (const std::string& document : {std::string("text 1\ftext 2"), pdf, program}) {
            one.add(document);
        }
        EXPECT_EQ(numbers, std::vector<int>{only});
    }
}

TEST(SeveralDocuments, ThePageLimitHoldsForAllTogether) {
    DocumentOptions options;
    options.limits.pages = 3;
    PostScriptPages job(options);
    job.add("1\f2");
    EXPECT_THROW(job.add(postScriptOfPages(2)), RenderError);
    PostScriptPages other(options);
    other.add(postScriptOfPages(2));
    EXPECT_THROW(other.add("1\f2"), RenderError);
}

TEST(PageCount, IsToldWithoutDrawingWhereTheDocumentSays) {
    const std::string pdf = pdfOfPostScript(renderPostScript("1\f2\f3", {}).postScript);
    const struct {
        std::string document;
        std::optional<int> pages;
    } cases[] = {
        {renderPostScript("1\f2", {}).postScript, 2},
        {"%!PS-Adobe-3.0\n%%Pages: (atend)\nshowpage\n%%Trailer\n%%Pages: 4\n%%EOF\n", 4},
        {postScriptOfPages(2), std::nullopt}, // no page comments
        {pdf, 3},
        {"%PDF-1.4 damaged", std::nullopt},
        {blackPicture(10, 10, "png"), 1},
        {blackPicture(10, 10, "jpeg"), 1},
        {"text has pages only once laid out", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pageCountOf(c.document), c.pages) << c.document.substr(0, 30);
    }
}

TEST(DocumentKindWithAnEncoding, OnlyWhatHasNoSignatureIsTakenAsText) {
    DocumentOptions options;
    options.encoding = "UTF-16";
    const std::string pdf = pdfOfPostScript(renderPostScript("a PDF", {}).postScript);
    EXPECT_EQ(PostScriptPages(options).add(pdf), DocumentKind::Pdf);
    EXPECT_EQ(PostScriptPages(options).add(std::string("\xFF\xFEH\0i\0", 6)), DocumentKind::Text);
}
