// A document's road to fax pages: what it is, then the drawing path for
// text, PDF and pictures, or Ghostscript for PostScript.
#include "render.h"

#include "document_pages.h"
#include "ghostscript.h"
#include "page_canvas.h"

namespace qvfax::render {

namespace {

// A document given an encoding is text; any other is what its bytes say.
// Throws RenderError for a document too large, or not one at all.
DocumentKind kindToRender(std::string_view document, const DocumentOptions& options) {
    if (document.size() > options.limits.bytes) {
        throw RenderError("the document takes " + megabytes(document.size()) + ", more than the " +
                              megabytes(options.limits.bytes) + " a fax document may take",
                          RenderError::Reason::TooLarge);
    }
    const DocumentKind kind =
        options.encoding.empty() ? detectDocumentKind(document) : DocumentKind::Text;
    if (kind == DocumentKind::Other) {
        throw RenderError("the document is not text, PDF, PostScript or an image");
    }
    return kind;
}

int countedPostScriptPages(std::string_view document, const Limits& limits) {
    const int pages = countPostScriptPages(document);
    if (pages > limits.pages) {
        throw RenderError("the document has " + std::to_string(pages) + " pages, more than the " +
                              std::to_string(limits.pages) + " a fax may have",
                          RenderError::Reason::TooManyPages);
    }
    return pages;
}

void drawPages(std::string_view document, DocumentKind kind, const DocumentOptions& options,
               PageCanvas& canvas) {
    switch (kind) {
    case DocumentKind::Text:
        drawTextPages(document, options.encoding, canvas);
        return;
    case DocumentKind::Pdf:
        drawPdfPages(document, canvas);
        return;
    default:
        drawImagePages(document, kind, canvas);
        return;
    }
}

} // namespace

RenderedDocument renderPostScript(std::string_view document, const DocumentOptions& options) {
    const DocumentKind kind = kindToRender(document, options);
    if (kind == DocumentKind::PostScript) {
        return {kind, countedPostScriptPages(document, options.limits), std::string(document)};
    }
    PostScriptCanvas canvas(options.paper, options.limits);
    drawPages(document, kind, options, canvas);
    const int pages = canvas.pages();
    const int missingGlyphs = canvas.missingGlyphs();
    return {kind, pages, canvas.finish(), missingGlyphs};
}

int renderFaxPages(std::string_view document, const DocumentOptions& options,
                   const FaxPageSink& sink, std::optional<int> onlyPage) {
    const DocumentKind kind = kindToRender(document, options);
    if (kind == DocumentKind::PostScript) {
        const int pages = countedPostScriptPages(document, options.limits);
        drawPostScriptFaxPages(document, pages, options.paper, sink, onlyPage);
        return pages;
    }
    FaxCanvas canvas(options.paper, options.limits.pages, sink, onlyPage);
    drawPages(document, kind, options, canvas);
    return canvas.pages();
}

} // namespace qvfax::render
