// The cover page of a fax shows every field as it was typed, in any
// script, and leaves off the fields that are empty.
#include <gtest/gtest.h>

#include "rendered_pages.h"

using namespace qvfax::render;

TEST(CoverPage, EveryFieldReadsBackAsTyped) {
    // The fields are filled by position and nearly all are text, so two swapped values would still
    // compile; the labels searched for below catch that.
    const CoverPage cover{"Jürgen Müller",
                          "Ελληνική Εταιρεία Α.Ε.",
                          "+49 30 5551234",
                          "山田太郎",
                          "Отчёт за январь",
                          "2027-01-04 10:30",
                          3,
                          "Please call me back.\n\nСпасибо, 김민준"};
    const RenderedDocument rendered = renderCoverPostScript(cover, PaperSize::A4);
    EXPECT_EQ(rendered.pages, 1);
    EXPECT_EQ(rendered.missingGlyphs, 0);
    const std::string text = squeezed(textOfPostScript(rendered.postScript, true));
    for (const char* shown :
         {"FAX", "To: Jürgen Müller", "Company: Ελληνική Εταιρεία Α.Ε.", "Fax: +49 30 5551234",
          "From: 山田太郎", "Re: Отчёт за январь", "Date: 2027-01-04 10:30", "Pages: 3",
          "Please call me back.", "Спасибо, 김민준"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " missing from: " << text;
    }
}

TEST(CoverPage, EmptyFieldsAreLeftOff) {
    CoverPage cover;
    cover.to = "ACME";
    const std::string text =
        squeezed(textOfPostScript(renderCoverPostScript(cover, PaperSize::Letter).postScript));
    // An exact match, not a search, so a label printed without its value fails the test. The page
    // count, left at its default, must not show either.
    EXPECT_EQ(text, "FAX To: ACME");
}

TEST(CoverPage, IsDrawnAsAFaxPage) {
    CoverPage cover;
    cover.to = "Zoë";
    // Sixty short lines are too many for one A4 page but fit on two, so the test covers a single
    // page break.
    for (int line = 1; line <= 60; ++line) {
        cover.comments += "line " + std::to_string(line) + "\n";
    }
    std::vector<FaxPicture> pages;
    // The pages are collected in the order the callback gets them; the returned count must agree
    // with the number of calls.
    const int count =
        renderCoverFaxPages(cover, PaperSize::A4, [&pages](int, const std::string& png) {
            pages.push_back(decodeFaxPicture(png));
        });
    // Comments longer than a page go on over the next.
    EXPECT_EQ(count, 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].width, FaxPageWidth);
    EXPECT_EQ(pages[0].height, faxPageHeight(PaperSize::A4));
}
