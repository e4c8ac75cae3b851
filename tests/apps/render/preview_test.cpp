// qvfax preview: the pages as the fax carries them, 1728 dots wide at 204
// x 196 dpi in black and white, as PNG pictures in a folder, their names
// printed; of files, of a job written with --out, or of a queued job.
#include <filesystem>
#include <sstream>

#include "qvfax_command_test.h"
#include "rendered_pages.h"

namespace {

class PreviewTest : public QvfaxCommandTest {
  protected:
    // The pictures a preview printed the names of, decoded.
    std::vector<FaxPicture> pictures(const std::string& printed) {
        std::vector<FaxPicture> decoded;
        std::istringstream names(printed);
        for (std::string name; std::getline(names, name);) {
            decoded.push_back(decodeFaxPicture(readHostFile(name)));
        }
        return decoded;
    }

    const std::string pages = (home / "pages").string();
};

} // namespace

TEST_F(PreviewTest, EveryPageBecomesAFaxPicture) {
    const std::string pdf = pdfOfPostScript(qvfax::render::renderPostScript("1\f2", {}).postScript);
    std::filesystem::create_directory(pages);
    const struct {
        std::string name;
        std::string document;
        int pages;
    } cases[] = {
        {"letter.txt", "Dear ACME,\fpage two\fpage three", 3},
        {"report.pdf", pdf, 2},
        {"photo.png", blackPicture(300, 200, "png"), 1},
        {"program.ps", "%!PS\n100 100 moveto 200 200 lineto stroke showpage showpage\n", 2},
    };
    for (const auto& c : cases) {
        const std::string printed = succeeds({"preview", "--out", pages, file(c.name, c.document)});
        const std::string stem = std::filesystem::path(c.name).stem().string();
        std::string expected;
        for (int page = 1; page <= c.pages; ++page) {
            expected += pages + "/" + stem + "-" + std::to_string(page) + ".png\n";
        }
        EXPECT_EQ(printed, expected);
        for (const FaxPicture& picture : pictures(printed)) {
            EXPECT_EQ(picture.width, 1728) << c.name;
            EXPECT_EQ(picture.height, 2292) << c.name;
        }
    }
    succeeds({"settings", "set", "PageSize", "Letter"});
    const auto letter = pictures(succeeds({"preview", "--out", pages, file("a.txt", "x")}));
    ASSERT_EQ(letter.size(), 1u);
    EXPECT_EQ(letter[0].height, 2156);
}

TEST_F(PreviewTest, OnePageOnlyWithPage) {
    const std::string letter = file("letter.txt", "one\ftwo\fthree");
    std::filesystem::create_directory(pages);
    EXPECT_EQ(succeeds({"preview", "--page", "2", "--out", pages, letter}),
              pages + "/letter-2.png\n");
    const ProgramResult past = qvfax({"preview", "--page", "4", "--out", pages, letter});
    EXPECT_EQ(past.exitCode, 1);
    EXPECT_EQ(past.err, "qvfax: there is no page 4: the document has 3 pages\n");
}

TEST_F(PreviewTest, AJobShowsTheDocumentBehindItsCommands) {
    std::filesystem::create_directory(pages);
    const std::string letter = file("letter.txt", "Dear ACME,\fsee you");
    const std::string out = (home / "job.prn").string();
    succeeds({"send", "--to", "ACME=1", "--out", out, letter});
    succeeds({"send", "--to", "ACME=1", letter});
    const std::string ofFile = succeeds({"preview", "--out", pages, letter});
    const std::string ofJobFile = succeeds({"preview", "--out", pages, out});
    const std::string ofQueuedJob = succeeds({"preview", "--out", pages, "FS1/FAXQ/1"});
    EXPECT_EQ(ofQueuedJob, pages + "/FS1-FAXQ-1-1.png\n" + pages + "/FS1-FAXQ-1-2.png\n");
    const auto drawn = pictures(ofFile);
    const auto fromJob = pictures(ofJobFile);
    const auto fromQueue = pictures(ofQueuedJob);
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(fromJob.size(), 2u);
    ASSERT_EQ(fromQueue.size(), 2u);
    // The job's PostScript drawn by Ghostscript stands where the file's
    // pages drawn by the preview stand.
    for (int page = 0; page < 2; ++page) {
        EXPECT_NEAR(drawn[page].inkBox().left, fromQueue[page].inkBox().left, 3);
        EXPECT_NEAR(drawn[page].inkBox().top, fromQueue[page].inkBox().top, 3);
        EXPECT_EQ(fromJob[page].black, fromQueue[page].black);
    }
    const ProgramResult missing = qvfax({"preview", "FS1/FAXQ/9"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "qvfax: no job 9 in FS1/FAXQ (see qvfax queue list)\n");
}

TEST_F(PreviewTest, RefusalsAndAFolderThatIsNone) {
    const ProgramResult binary =
        qvfax({"preview", "--out", home.string(), file("data.bin", std::string("\0\1\2", 3))});
    EXPECT_EQ(binary.exitCode, 1);
    EXPECT_NE(binary.err.find("the document is not text, PDF, PostScript or an image"),
              std::string::npos)
        << binary.err;
    const ProgramResult folder =
        qvfax({"preview", "--out", home.string() + "/none", file("a.txt", "x")});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_EQ(folder.err,
              "qvfax: cannot write the pages into " + home.string() + "/none: not a folder\n");
    const ProgramResult empty = qvfax({"preview", "--out", home.string(), file("empty.txt", "")});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, "qvfax: the document has no pages\n");
}
