// PDF documents become PostScript pages through Poppler: each page fitted
// to the paper, an encrypted or damaged PDF refused with the reason.
#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include "rendered_pages.h"

using namespace qvfax::render;

namespace {

// A PDF whose pages say "page 1", "page 2" ... (made by ps2pdf from text
// rendered to PostScript).
std::string pdfOfPages(int pages) {
    std::string text;
    for (int page = 1; page <= pages; ++page) {
        text += "page " + std::to_string(page) + "\f";
    }
    return pdfOfPostScript(renderPostScript(text, {}).postScript);
}

cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// One page of `width` x `height` points, black all over.
std::string blackPdfPage(double width, double height) {
    std::string pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pdf;
}

std::string refusal(const std::string& pdf) {
    try {
        renderPostScript(pdf, {});
    } catch (const RenderError& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(PdfPages, APdfOfNPagesBecomesNPages) {
    for (const int pages : {1, 2, 7}) {
        const RenderedDocument rendered = renderPostScript(pdfOfPages(pages), {});
        EXPECT_EQ(rendered.pages, pages);
        EXPECT_EQ(pagesOfPostScript(rendered.postScript), pages);
        std::vector<std::string> expected;
        for (int page = 1; page <= pages; ++page) {
            expected.push_back("page " + std::to_string(page));
        }
        EXPECT_EQ(pageTextsOfPostScript(rendered.postScript), expected);
    }
}

TEST(PdfPages, PagesAreFittedToThePaperAndTurnedToStand) {
    const struct {
        double width, height;
        PaperSize paper;
        int inkWidth, inkHeight; // dots, within 4
    } cases[] = {
        {595.28, 841.89, PaperSize::A4, 1687, 2292}, // A4 on A4: the whole page
        {841.89, 595.28, PaperSize::A4, 1687, 2292}, // landscape A4, turned
        {612, 792, PaperSize::A4, 1687, 2097},       // Letter on A4: as wide as the paper
        {297.64, 420.94, PaperSize::A4, 1687, 2292}, // A6, made larger
        // Letter is 1734 dots wide, a fax 1728: the last dots are cut off.
        {612, 792, PaperSize::Letter, 1728, 2156},
    };
    for (const auto& c : cases) {
        DocumentOptions options;
        options.paper = c.paper;
        const auto pages = faxPagesOf(blackPdfPage(c.width, c.height), options);
        ASSERT_EQ(pages.size(), 1u);
        const FaxPicture::Box ink = decodeFaxPicture(pages[0]).inkBox();
        EXPECT_NEAR(ink.right - ink.left + 1, c.inkWidth, 4) << c.width << " x " << c.height;
        EXPECT_NEAR(ink.bottom - ink.top + 1, c.inkHeight, 4) << c.width << " x " << c.height;
    }
}

TEST(PdfPages, AnEncryptedOrDamagedPdfIsRefusedWithTheReason) {
    const std::string sound = pdfOfPages(2);
    EXPECT_EQ(refusal(pdfOfPostScript(renderPostScript("secret", {}).postScript,
                                      {"-sOwnerPassword=owner", "-sUserPassword=user"})),
              "the PDF is encrypted: it opens only with its password");
    EXPECT_EQ(refusal("%PDF-1.4\nthis is no PDF at all\n"),
              "the PDF is damaged: PDF document is damaged");
    EXPECT_NE(refusal(sound.substr(0, 400)).find("the PDF is damaged"), std::string::npos);
}

TEST(PdfPages, APdfOverThePageLimitIsRefusedBeforeAPageIsDrawn) {
    DocumentOptions options;
    options.limits.pages = 4;
    try {
        renderPostScript(pdfOfPages(5), options);
        FAIL() << "rendered";
    } catch (const RenderError& error) {
        EXPECT_EQ(error.reason(), RenderError::Reason::TooManyPages);
    }
}
