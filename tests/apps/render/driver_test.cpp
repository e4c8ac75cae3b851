// The PostScript fax driver draws what send and print print: the job holds
// the addressing commands, then PostScript pages whose text reads back as
// written; what cannot be faxed is refused before anything is written;
// --raw and the Universal Printer Driver keep the bytes.
#include <filesystem>

#include "qvfax_command_test.h"
#include "rendered_pages.h"

namespace {

class DriverTest : public QvfaxCommandTest {
  protected:
    // Sends the file to ACME into job.prn; the job's bytes.
    std::string sentJob(const std::string& document, std::vector<std::string> options = {}) {
        const std::string letter = file("letter.doc", document);
        std::vector<std::string> arguments = {"send", "--to", "ACME=5551234", "--out", jobFile};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(letter);
        lastOut = succeeds(arguments);
        return readHostFile(jobFile);
    }
    // What the driver wrote behind the commands.
    static std::string documentOf(const std::string& job) {
        const std::string commands = "\x1b[NACME\x1b[D5551234\x1b[R";
        EXPECT_EQ(job.substr(0, commands.size()), commands) << "the commands come first, as before";
        return job.substr(commands.size());
    }

    const std::string jobFile = (home / "job.prn").string();
    std::string lastOut;
};

std::string lines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    return text;
}

} // namespace

TEST_F(DriverTest, EachScriptReadsBackOutOfTheJobsPostScript) {
    for (const char* letter :
         {"Sehr geehrter Herr Müller, Grüße aus Köln", "Αγαπητέ κύριε Παπαδόπουλε",
          "Уважаемый Иван Петрович", "尊敬的王先生，您好", "山田様、よろしくお願いします",
          "김민준 님께, 감사합니다", "Tel. ☎ 030 555 12 34 ✉"}) {
        const std::string document = documentOf(sentJob(std::string(letter) + "\n"));
        EXPECT_TRUE(document.starts_with("%!PS-Adobe-3.0\n")) << letter;
        EXPECT_EQ(squeezed(textOfPostScript(document)), letter);
        EXPECT_NE(lastOut.find("Fax job \"letter.doc\" of 1 page written to "), std::string::npos)
            << lastOut;
    }
}

TEST_F(DriverTest, ThePagesAreThoseOfTheLinesFormFeedsAndPdfPages) {
    const std::string pdf =
        pdfOfPostScript(qvfax::render::renderPostScript("1\f2\f3\f4", {}).postScript);
    const struct {
        std::string document;
        int pages;
    } cases[] = {
        {lines(61), 1},
        {lines(62), 2},
        {"one\ftwo\fthree\f", 3},
        {pdf, 4},
        {blackPicture(30, 20, "png"), 1},
        {blackPicture(20, 30, "jpeg"), 1},
    };
    for (const auto& c : cases) {
        const std::string document = documentOf(sentJob(c.document));
        EXPECT_EQ(pagesOfPostScript(document), c.pages);
        EXPECT_NE(
            lastOut.find(" of " + std::to_string(c.pages) + (c.pages == 1 ? " page " : " pages ")),
            std::string::npos)
            << lastOut;
    }
    // Letter paper when the settings say so.
    succeeds({"settings", "set", "PageSize", "letter"});
    EXPECT_NE(documentOf(sentJob("x")).find("%%DocumentMedia: Letter 612 792"), std::string::npos);
    EXPECT_EQ(pagesOfPostScript(documentOf(sentJob(lines(58)))), 2);
}

TEST_F(DriverTest, QueuedJobsTellTheirPages) {
    succeeds({"send", "--to", "ACME=1", file("three.txt", "1\f2\f3")});
    succeeds({"send", "--raw", "--to", "ACME=1", file("raw.txt", "as it is")});
    const std::string listed = succeeds({"queue", "list"});
    EXPECT_NE(listed.find(" bytes  3 pages  \"three.txt\""), std::string::npos) << listed;
    EXPECT_NE(listed.find(" bytes  \"raw.txt\""), std::string::npos) << listed;
    EXPECT_NE(succeeds({"queue", "show", "FS1/FAXQ/1"}).find("\npages 3\n"), std::string::npos);
    EXPECT_NE(succeeds({"queue", "show", "--json", "FS1/FAXQ/2"}).find("\"pages\": null"),
              std::string::npos);
}

TEST_F(DriverTest, WhatCannotBeFaxedIsRefusedAndNothingIsWritten) {
    const std::string encrypted =
        pdfOfPostScript(qvfax::render::renderPostScript("secret", {}).postScript,
                        {"-sOwnerPassword=o", "-sUserPassword=u"});
    const struct {
        std::string document;
        std::vector<std::string> settings; // KEY VALUE
        std::string message;
    } cases[] = {
        {std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         {},
         "cannot fax FILE: the document is not text, PDF, PostScript or an image; --raw sends "
         "its bytes as they are\n"},
        {encrypted, {}, "cannot fax FILE: the PDF is encrypted: it opens only with its password\n"},
        {"%PDF-1.4\nbroken", {}, "cannot fax FILE: the PDF is damaged: PDF document is damaged\n"},
        {"Dear Mr M\xFCller,\n",
         {},
         "cannot fax FILE: the text is not UTF-8: line 1, byte 10 (0xFC); name its encoding with "
         "--encoding (the ANSI code page: --encoding CP1252), or send its bytes as they are with "
         "--raw\n"},
        {lines(3 * 61),
         {"MaxFaxPages", "2"},
         "cannot fax FILE: the fax would have more than 2 pages, the most it may have (setting "
         "MaxFaxPages)\n"},
        {std::string((1 << 20) + 1, 'x'),
         {"MaxDocumentMB", "1"},
         "cannot fax FILE: the document takes 1.1 MB, more than the 1 MB a fax document may take "
         "(setting MaxDocumentMB)\n"},
    };
    for (const auto& c : cases) {
        const ScratchFolder scratch("refused");
        const std::string home = scratch.path().string();
        const std::string letter = (scratch.path() / "letter.doc").string();
        writeHostFile(letter, c.document);
        if (!c.settings.empty()) {
            runProgram(QVFAX_BINARY,
                       {"--home", home, "settings", "set", c.settings[0], c.settings[1]});
        }
        for (const std::vector<std::string>& how :
             {std::vector<std::string>{"send", "--to", "ACME=1", letter},
              std::vector<std::string>{"send", "--to", "ACME=1", "--out", home + "/job.prn",
                                       letter},
              std::vector<std::string>{"--ui", "batch", "print", letter}}) {
            std::vector<std::string> arguments = {"--home", home};
            arguments.insert(arguments.end(), how.begin(), how.end());
            const ProgramResult refused = runProgram(QVFAX_BINARY, arguments);
            std::string message = c.message;
            message.replace(message.find("FILE"), 4, letter);
            EXPECT_EQ(refused.exitCode, 1) << how[0];
            EXPECT_EQ(refused.err, "qvfax: " + message) << how[0];
            EXPECT_EQ(refused.out, "");
        }
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "job.prn"));
        for (const char* folder : {"queues/FS1/FAXQ", "ports/LPT1"}) {
            std::error_code missing;
            EXPECT_TRUE(std::filesystem::is_empty(scratch.path() / folder, missing) || missing)
                << folder << " holds a job";
        }
    }
}

TEST_F(DriverTest, RawAndTheUniversalPrinterDriverKeepTheBytes) {
    const std::string bytes("\x7F"
                            "ELF\x02\x01\x01\0\0\0 and Grüße",
                            20);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--raw"}, std::vector<std::string>{"--driver", "upd"}}) {
        EXPECT_EQ(documentOf(sentJob(bytes, options)), bytes);
        EXPECT_NE(lastOut.find("Fax job \"letter.doc\" written to "), std::string::npos) << lastOut;
    }
    const ProgramResult both = qvfax({"send", "--raw", "--encoding", "CP1252", "--to", "1"}, "x");
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("--raw excludes --encoding"), std::string::npos) << both.err;
}

TEST_F(DriverTest, TextInANamedEncodingIsDrawnAsWritten) {
    EXPECT_EQ(squeezed(textOfPostScript(documentOf(sentJob("Gr\xFC\xDF"
                                                           "e, \x80 5\n",
                                                           {"--encoding", "CP1252"})))),
              "Grüße, € 5");
}

TEST_F(DriverTest, SeveralFilesMakeOneFax) {
    const std::string first = file("first.txt", "first letter\fits second page");
    const std::string second =
        file("second.pdf",
             pdfOfPostScript(qvfax::render::renderPostScript("a PDF page", {}).postScript));
    succeeds({"send", "--to", "ACME=5551234", "--out", jobFile, first, second});
    EXPECT_EQ(pageTextsOfPostScript(documentOf(readHostFile(jobFile))),
              (std::vector<std::string>{"first letter", "its second page", "a PDF page"}));
}
