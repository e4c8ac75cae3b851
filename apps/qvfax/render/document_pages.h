// Pages of a drawing-path document: text laid out, PDF pages, pictures,
// each drawn page by page onto a canvas.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "page_canvas.h"

namespace qvfax::render {

// Text in UTF-8, or in `encoding` (iconv's name) when one is given: a
// monospaced font of 10 points, 6 lines an inch, margins of 3/4 inch, tab
// stops every 8 characters; a form feed starts a new page, a long line
// wraps at a word boundary. Throws RenderError naming the line and byte of
// the first byte that is not in the encoding.
void drawTextPages(std::string_view document, const std::string& encoding, PageCanvas& canvas);

// Every page of a PDF, fitted to the paper. Throws RenderError for a PDF
// that is encrypted, damaged or has no pages.
void drawPdfPages(std::string_view document, PageCanvas& canvas);

// A PNG or JPEG picture on one page, or each picture of a TIFF on a page
// of its own, fitted to the paper. Throws RenderError for one that cannot
// be read.
void drawImagePages(std::string_view document, DocumentKind kind, PageCanvas& canvas);

// Page counts told without drawing: none for a document that cannot be
// read.
std::optional<int> pdfPageCount(std::string_view document);
std::optional<int> tiffPictureCount(std::string_view document);

} // namespace qvfax::render
