// What the tests of documents becoming fax pages look at: the text that
// reads back out of PostScript (made into PDF by Ghostscript's ps2pdf and
// read by Poppler's pdftotext, as a person would check it), page counts,
// fax pictures decoded, and documents made for the tests.
#pragma once

#include <string>
#include <vector>

#include "qvfax/render/render.h"

// The text of PostScript as pdftotext reads it after ps2pdf, its pages
// separated by form feeds; with `asLaidOut`, each line of the page as one
// line of text (columns side by side, as -layout reads them).
std::string textOfPostScript(const std::string& postScript, bool asLaidOut = false);
// The text of each page, squeezed.
std::vector<std::string> pageTextsOfPostScript(const std::string& postScript);
// The page count of PostScript, as pdfinfo tells it after ps2pdf.
int pagesOfPostScript(const std::string& postScript);
// PostScript made into PDF by ps2pdf (with extra ps2pdf options).
std::string pdfOfPostScript(const std::string& postScript,
                            const std::vector<std::string>& options = {});
// Text with every run of white space made one space, trimmed at both ends.
std::string squeezed(const std::string& text);

// A fax page decoded from its PNG picture: black (true) or white dots.
struct FaxPicture {
    int width = 0;
    int height = 0;
    std::vector<bool> black;

    bool at(int x, int y) const { return black[static_cast<std::size_t>(y) * width + x]; }
    // The smallest rectangle holding every black dot (all -1 when none).
    struct Box {
        int left = -1, top = -1, right = -1, bottom = -1;
    };
    Box inkBox() const;
};
FaxPicture decodeFaxPicture(const std::string& png);

// Every fax page of the document, as PNG pictures in page order.
std::vector<std::string> faxPagesOf(const std::string& document,
                                    const qvfax::render::DocumentOptions& options = {});

// A picture of `width` x `height` dots, black all over, as PNG or JPEG
// ("png", "jpeg").
std::string blackPicture(int width, int height, const char* format);
