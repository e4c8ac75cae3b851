// Documents and cover pages for HylaFAX (see job_document.h).
#include "qvfax/server/job_document.h"

#include <ctime>

namespace qvfax::server {

namespace {

// Has a form only for the three kinds that go to HylaFAX unchanged. With nullopt, faxDocument goes
// on to draw the document or to refuse it.
std::optional<DocumentForm> passedOnForm(render::DocumentKind kind) {
    switch (kind) {
    case render::DocumentKind::PostScript:
        return DocumentForm::PostScript;
    case render::DocumentKind::Pdf:
        return DocumentForm::Pdf;
    case render::DocumentKind::Tiff:
        return DocumentForm::Tiff;
    default:
        return std::nullopt;
    }
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes ten characters and a closing NUL. It is the local date of the machine that
    // draws the cover, not UTC.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

} // namespace

FaxDocument faxDocument(std::string_view document, const render::DocumentOptions& options) {
    if (document.empty()) {
        throw render::RenderError("the job has no document behind its commands");
    }
    const render::DocumentKind kind = render::detectDocumentKind(document);
    // Decided before any drawing, so the bytes are copied unaltered and the options play no part
    // for these kinds.
    if (const std::optional<DocumentForm> form = passedOnForm(kind)) {
        return {*form, std::string(document), render::pageCountOf(document)};
    }
    if (kind == render::DocumentKind::Other) {
        throw render::RenderError("the document is not text, PDF, PostScript, TIFF or a picture");
    }
    // The caller's options are const, so the encoding is cleared in a copy.
    render::DocumentOptions text = options;
    if (kind != render::DocumentKind::Text) {
        text.encoding.clear(); // a picture is no text in any encoding
    }
    render::RenderedDocument drawn = render::renderPostScript(document, text);
    return {DocumentForm::PostScript, std::move(drawn.postScript), drawn.pages};
}

std::string coverPostScript(const CoverPage& cover, std::optional<int> documentPages,
                            render::PaperSize paper) {
    render::CoverPage page;
    page.to = cover.to;
    page.faxNumber = cover.faxNumber;
    page.from = cover.from;
    page.regarding = cover.regarding;
    page.date = today();
    // The cover counts as a page: a document of 3 pages gives 4. When the document's count is
    // unknown the cover gets 0, not a 1 that would count the cover alone.
    page.pages = documentPages ? *documentPages + 1 : 0;
    page.comments = cover.comments;
    return render::renderCoverPostScript(page, paper).postScript;
}

} // namespace qvfax::server
