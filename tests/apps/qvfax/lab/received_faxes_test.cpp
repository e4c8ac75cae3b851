// The faxes that arrived: kept once the activity log says the call is
// over, each as its TIFF with one PNG picture a page, drawn in the page's
// proportions, with its page count and the sender's fax ID.
#include <gtest/gtest.h>

#include <png.h>
#include <tiffio.h>

#include "qvfax/lab/lab_error.h"
#include "qvfax/lab/received_faxes.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The usual number of dots in a fax line. It divides by 8, so a row packs into 216 whole bytes.
constexpr std::uint32_t Width = 1728;

// Describes one page for writeFax. Rows are counted from 0, and a blackRow at or beyond `rows`
// would leave the page white.
struct FaxPage {
    float linesPerInch; // 98 normal, 196 fine
    std::uint32_t rows;
    std::uint32_t blackRow; // one row drawn black
};

// A fax TIFF as HylaFAX writes one: G4, one bit a dot, white is 0, the
// sender's fax ID as the first line of the description.
void writeFax(const fs::path& file, const std::vector<FaxPage>& pages, const char* description) {
    // An ASSERT in here leaves this function, not the test that called it, and it needs the
    // function to return void.
    TIFF* tiff = TIFFOpen(file.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    // The tags belong to one TIFF directory, which is one page, so they are set anew in each
    // round.
    for (const FaxPage& page : pages) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, Width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.rows);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 204.0F);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, page.linesPerInch);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // The whole page is one strip.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rows);
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, description);
        std::vector<unsigned char> row(Width / 8);
        for (std::uint32_t number = 0; number < page.rows; ++number) {
            // With white as 0 a set bit is black, so 0xFF makes eight black dots. A row is either
            // 0x00 or 0xFF throughout and reads the same in both bit orders.
            std::fill(row.begin(), row.end(), number == page.blackRow ? 0xFF : 0x00);
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), number, 0), 1);
        }
        // Closes this page's directory; the next tags set belong to a new page.
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
}

// One byte a dot, row after row from the top without padding, where 0 is black and 255 white.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<png_byte> gray;
    png_byte at(std::uint32_t column, std::uint32_t row) const {
        return gray[row * width + column];
    }
};

Picture readPicture(const fs::path& file) {
    png_image image{};
    // libpng's simplified reader needs the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << file << ": " << image.message;
        // A file that cannot be read has already failed the test by now; the picture returned is
        // empty.
        return picture;
    }
    // The format is chosen after the header is read and before the size is computed:
    // PNG_IMAGE_SIZE depends on it, and the reader converts the dots to 8-bit gray whatever the
    // file holds.
    image.format = PNG_FORMAT_GRAY;
    picture.width = image.width;
    picture.height = image.height;
    picture.gray.resize(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, picture.gray.data(), 0, nullptr), 0);
    return picture;
}

TEST(ReceivedFaxes, EachPageIsAPictureInThePagesProportions) {
    const ScratchFolder scratch("received");
    const fs::path tiff = scratch.path() / "fax000000007.tif";
    // The two pages have the same height on paper: 100 rows at 98 lines an inch and 200 at 196 are
    // both a little over an inch. Both pictures should therefore be 200 rows high.
    writeFax(tiff, {{98, 100, 10}, {196, 200, 150}}, "+1 800 555 0001\nCallID");
    const std::vector<fs::path> pictures = qvfax::lab::writePagePictures(tiff, scratch.path());
    // Pictures take the name of the TIFF and a page number that starts at 1.
    ASSERT_EQ(pictures, (std::vector<fs::path>{scratch.path() / "fax000000007-1.png",
                                               scratch.path() / "fax000000007-2.png"}));

    const Picture normal = readPicture(pictures[0]);
    EXPECT_EQ(normal.width, Width);
    EXPECT_EQ(normal.height, 200U) << "a row at 98 lines an inch is drawn twice";
    // Row 10 of the page drawn twice fills rows 20 and 21 of the picture. Looking at the first and
    // last column shows that the line runs over the full width.
    for (const std::uint32_t row : {20U, 21U}) {
        EXPECT_EQ(normal.at(0, row), 0) << row;
        EXPECT_EQ(normal.at(Width - 1, row), 0) << row;
    }
    // The rows on either side must be white, or the black row was drawn more than twice or in the
    // wrong place.
    EXPECT_EQ(normal.at(0, 19), 255);
    EXPECT_EQ(normal.at(0, 22), 255);

    const Picture fine = readPicture(pictures[1]);
    EXPECT_EQ(fine.height, 200U) << "a row at 196 lines an inch is drawn once";
    EXPECT_EQ(fine.at(500, 150), 0);
    EXPECT_EQ(fine.at(500, 151), 255);
}

TEST(ReceivedFaxes, AFaxIsKeptOnceItsCallIsOver) {
    const ScratchFolder scratch("received");
    const fs::path spool = scratch.path() / "spool";
    const fs::path kept = scratch.path() / "received";
    fs::create_directories(spool / "recvq");
    fs::create_directories(spool / "log");
    // The description has three lines, of which just the first is expected as the sender's ID.
    writeFax(spool / "recvq/fax000000001.tif", {{196, 50, 0}, {196, 50, 1}, {196, 50, 2}},
             "+1 800 555 0001\n18005550001\nFax lab A");
    // This fax is a complete TIFF but has no line in the log, so its presence in recvq alone must
    // not get it kept.
    writeFax(spool / "recvq/fax000000002.tif", {{196, 50, 0}}, "arriving");
    // The activity log as HylaFAX writes it: tab-separated, the file fifth.
    writeHostFile(spool / "log/xferfaxlog",
                  "01/04/27 11:03\tCALL\t\tmodemB\t\t\"\"\tfax\t\"+1.800.555.0002\"\n"
                  "01/04/27 11:03\tRECV\t\tmodemB\trecvq/fax000000001.tif\t\"\"\tfax\n"
                  "01/04/27 11:04\tRECV\t\tmodemB\trecvq/fax000000009.tif\t\"\"\tfax\n"
                  "01/04/27 11:05\tSEND\t000000001\tmodemA\t1\t\"\"\troot\n");

    // Of the four log lines two are RECV. The first names a file that is there and gives the one
    // fax kept; the second names fax 9, which recvq lacks. The CALL line has an empty fifth field,
    // and the SEND line is about an outgoing job.
    const qvfax::lab::ReceivedFaxes received = qvfax::lab::collectReceivedFaxes(spool, kept);
    // A logged fax whose file is gone is passed over without being reported as a problem.
    EXPECT_TRUE(received.problems.empty());
    const std::vector<qvfax::lab::ReceivedFax>& faxes = received.kept;
    ASSERT_EQ(faxes.size(), 1U) << "fax 2 is still arriving; fax 9 is gone";
    EXPECT_EQ(faxes[0].tiff, kept / "fax000000001.tif");
    // The kept TIFF must have the same bytes as the one in recvq.
    EXPECT_EQ(readHostFile(faxes[0].tiff), readHostFile(spool / "recvq/fax000000001.tif"));
    EXPECT_EQ(faxes[0].pages, 3);
    EXPECT_EQ(faxes[0].senderId, "+1 800 555 0001");
    ASSERT_EQ(faxes[0].pictures.size(), 3U);
    for (const fs::path& picture : faxes[0].pictures) {
        EXPECT_TRUE(fs::is_regular_file(picture)) << picture;
    }

    // Looked at again, the fax is the one kept, not a second copy.
    const auto pictureTime = fs::last_write_time(faxes[0].pictures[0]);
    const std::vector<qvfax::lab::ReceivedFax> again =
        qvfax::lab::collectReceivedFaxes(spool, kept).kept;
    ASSERT_EQ(again.size(), 1U);
    // An unchanged time shows that the second look did not draw the pictures again.
    EXPECT_EQ(fs::last_write_time(again[0].pictures[0]), pictureTime);
}

TEST(ReceivedFaxes, ADamagedFaxIsNamedAndTheOthersAreKept) {
    const ScratchFolder scratch("received");
    const fs::path spool = scratch.path() / "spool";
    fs::create_directories(spool / "recvq");
    fs::create_directories(spool / "log");
    // The damaged fax comes first in the log, so the good one is kept only if the collection goes
    // on after the failure.
    writeHostFile(spool / "recvq/fax000000003.tif", "not a TIFF at all");
    writeFax(spool / "recvq/fax000000004.tif", {{196, 50, 0}}, "+1 800 555 0001");
    writeHostFile(spool / "log/xferfaxlog", "01/04/27 11:03\tRECV\t\tB\trecvq/fax000000003.tif\n"
                                            "01/04/27 11:04\tRECV\t\tB\trecvq/fax000000004.tif\n");
    const qvfax::lab::ReceivedFaxes received =
        qvfax::lab::collectReceivedFaxes(spool, scratch.path() / "received");
    ASSERT_EQ(received.problems.size(), 1U);
    EXPECT_NE(received.problems[0].find("fax000000003.tif"), std::string::npos)
        << received.problems[0];
    ASSERT_EQ(received.kept.size(), 1U);
    EXPECT_EQ(received.kept[0].tiff.filename(), "fax000000004.tif");
    // The damaged file must not remain among the kept faxes, where its presence would suggest a
    // fax that had been read.
    EXPECT_FALSE(fs::exists(scratch.path() / "received/fax000000003.tif"));
}

} // namespace
