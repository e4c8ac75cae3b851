// A document's road to fax pages: what it is, then the drawing path for
// text, PDF and pictures, or Ghostscript for PostScript.
#include "drawing.h"

#include "document_pages.h"
#include "ghostscript.h"
#include "page_canvas.h"

namespace qvfax::render {

namespace {

// "1.1 MB": a size in megabytes, rounded up to a tenth, for refusals.
std::string megabytes(std::uint64_t bytes) {
    const std::uint64_t tenths = (bytes * 10 + (1 << 20) - 1) >> 20;
    return std::to_string(tenths / 10) +
           (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : "") + " MB";
}

// What the document is to be rendered as: its signature tells, and what
// has none is text (in the encoding given, or else UTF-8 when it reads as
// text at all). Throws RenderError for a document too large, or not one.
DocumentKind kindToRender(std::string_view document, const DocumentOptions& options) {
    if (document.size() > options.limits.bytes) {
        throw RenderError("the document takes " + megabytes(document.size()) + ", more than the " +
                              megabytes(options.limits.bytes) + " a fax document may take",
                          RenderError::Reason::TooLarge);
    }
    DocumentKind kind = detectDocumentKind(document);
    if (kind == DocumentKind::Other && !options.encoding.empty()) {
        kind = DocumentKind::Text;
    }
    if (kind == DocumentKind::Other) {
        throw RenderError("the document is not text, PDF, PostScript or an image");
    }
    return kind;
}

// The pages of PostScript, refused when they would take the fax past the
// page limit.
int countedPostScriptPages(std::string_view document, const Limits& limits, int pagesBefore) {
    const int pages = countPostScriptPages(document);
    if (pagesBefore + pages > limits.pages) {
        throw RenderError("the fax would have " + std::to_string(pagesBefore + pages) +
                              " pages, more than the " + std::to_string(limits.pages) +
                              " it may have",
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

PostScriptDrawing::PostScriptDrawing(DocumentOptions options) : options_(std::move(options)) {}

PostScriptDrawing::~PostScriptDrawing() = default;

DocumentKind PostScriptDrawing::add(std::string_view document) {
    const DocumentKind kind = kindToRender(document, options_);
    if (kind == DocumentKind::PostScript) {
        // What was drawn so far goes first, as a PostScript document of its
        // own; PostScript programs run one after the other.
        endDrawing();
        done_.pages += countedPostScriptPages(document, options_.limits, done_.pages);
        done_.postScript.append(document);
        if (!done_.postScript.empty() && done_.postScript.back() != '\n') {
            done_.postScript += '\n';
        }
        return kind;
    }
    if (!drawing_) {
        drawing_ =
            std::make_unique<PostScriptCanvas>(options_.paper, options_.limits.pages, done_.pages);
    }
    drawPages(document, kind, options_, *drawing_);
    return kind;
}

void PostScriptDrawing::endDrawing() {
    if (drawing_) {
        done_.pages += drawing_->pages();
        done_.missingGlyphs += drawing_->missingGlyphs();
        done_.postScript += drawing_->finish();
        drawing_.reset();
    }
}

RenderedDocument PostScriptDrawing::finish() {
    endDrawing();
    if (done_.postScript.size() > options_.limits.bytes) {
        throw RenderError("its PostScript takes " + megabytes(done_.postScript.size()) +
                              ", more than the " + megabytes(options_.limits.bytes) +
                              " a fax document may take",
                          RenderError::Reason::TooLarge);
    }
    return std::move(done_);
}

FaxDrawing::FaxDrawing(DocumentOptions options, FaxPageSink sink, std::optional<int> onlyPage)
    : options_(std::move(options)), sink_(std::move(sink)), onlyPage_(onlyPage) {}

DocumentKind FaxDrawing::add(std::string_view document) {
    const DocumentKind kind = kindToRender(document, options_);
    if (kind == DocumentKind::PostScript) {
        const int pages = countedPostScriptPages(document, options_.limits, pages_);
        const auto numbered = [this](int page, const std::string& png) {
            sink_(pages_ + page, png);
        };
        std::optional<int> onlyPage;
        if (onlyPage_) {
            onlyPage = *onlyPage_ - pages_;
        }
        drawPostScriptFaxPages(document, pages, options_.paper, numbered, onlyPage);
        pages_ += pages;
        return kind;
    }
    FaxCanvas canvas(options_.paper, options_.limits.pages, sink_, onlyPage_, pages_);
    drawPages(document, kind, options_, canvas);
    pages_ += canvas.pages();
    return kind;
}

} // namespace qvfax::render
