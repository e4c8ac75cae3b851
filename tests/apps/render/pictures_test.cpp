// PNG, JPEG and TIFF pictures become pages fitted to the paper, a picture
// wider than high turned to stand, a fax TIFF kept in its proportions.
#include <gtest/gtest.h>

#include "rendered_pages.h"
#include "run_program.h"
#include "scratch_folder.h"

using namespace qvfax::render;

namespace {

// A fax TIFF of the text's pages, as Ghostscript makes one for a fax.
std::string faxTiff(const std::string& text, const std::string& resolution) {
    const ScratchFolder scratch("tiff");
    writeHostFile(scratch.path() / "in.ps", renderPostScript(text, {}).postScript);
    const ProgramResult made = runProgram(
        "gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=tiffg3", "-r" + resolution,
               "-sOutputFile=" + (scratch.path() / "out.tif").string(),
               (scratch.path() / "in.ps").string()});
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
    return readHostFile(scratch.path() / "out.tif");
}

FaxPicture::Box inkOfOnlyPage(const std::string& document) {
    const auto pages = faxPagesOf(document);
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? FaxPicture::Box{} : decodeFaxPicture(pages[0]).inkBox();
}

} // namespace

TEST(PicturePages, APictureFillsThePageAsFarAsItCan) {
    // A4 is 1687 x 2292 dots of a fax page.
    const struct {
        int width, height;
        const char* format;
        int inkWidth, inkHeight;
    } cases[] = {
        {100, 300, "png", 796, 2292},  // tall: as high as the page
        {600, 400, "png", 1590, 2292}, // wide: turned, as high as the page
        {400, 200, "png", 1193, 2292}, // wide: turned, as high as the page
        {300, 100, "jpeg", 796, 2292},
        {2000, 2000, "jpeg", 1687, 1621}, // square: as wide as the page
    };
    for (const auto& c : cases) {
        const std::string picture = blackPicture(c.width, c.height, c.format);
        EXPECT_EQ(renderPostScript(picture, {}).pages, 1);
        const FaxPicture::Box ink = inkOfOnlyPage(picture);
        // Within the few dots that smoothing adds at a picture's edges.
        EXPECT_NEAR(ink.right - ink.left + 1, c.inkWidth, 8) << c.width << " x " << c.height;
        EXPECT_NEAR(ink.bottom - ink.top + 1, c.inkHeight, 8) << c.width << " x " << c.height;
        // Centred across.
        EXPECT_NEAR(ink.left, (1687 - c.inkWidth) / 2, 4) << c.width << " x " << c.height;
    }
}

TEST(PicturePages, EachPictureOfATiffIsAPageInItsOwnProportions) {
    const std::string text = "first page\fsecond page\f";
    const std::string fine = faxTiff(text, "204x196");
    const std::string normal = faxTiff(text, "204x98");
    const RenderedDocument rendered = renderPostScript(fine, {});
    EXPECT_EQ(rendered.pages, 2);
    const auto finePages = faxPagesOf(fine);
    const auto normalPages = faxPagesOf(normal);
    ASSERT_EQ(finePages.size(), 2u);
    ASSERT_EQ(normalPages.size(), 2u);
    // The same text at half the resolution down stands as high on the page.
    const FaxPicture::Box fineInk = decodeFaxPicture(finePages[1]).inkBox();
    const FaxPicture::Box normalInk = decodeFaxPicture(normalPages[1]).inkBox();
    EXPECT_NEAR(fineInk.top, normalInk.top, 6);
    EXPECT_NEAR(fineInk.bottom - fineInk.top, normalInk.bottom - normalInk.top, 6);
    EXPECT_NEAR(fineInk.right - fineInk.left, normalInk.right - normalInk.left, 6);
}

TEST(PicturePages, ADamagedPictureIsRefused) {
    const std::string png = blackPicture(50, 50, "png");
    for (const std::string& damaged :
         {png.substr(0, 40), std::string("\x89PNG\r\n\x1A\nnonsense"),
          std::string("\xFF\xD8\xFF\xE0garbage"), std::string("II*\0garbage", 11)}) {
        try {
            renderPostScript(damaged, {});
            ADD_FAILURE() << "rendered";
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find("is damaged"), std::string::npos)
                << error.what();
        }
    }
}
