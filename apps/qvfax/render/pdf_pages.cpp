// PDF documents drawn page by page by Poppler; see document_pages.h.
#include <poppler.h>

#include "document_pages.h"

namespace qvfax::render {

namespace {

// Returns a document that is never null; every failure leaves as a RenderError, which pdfPageCount
// relies on.
GObjectRef<PopplerDocument> openPdf(std::string_view document) {
    GBytes* bytes = g_bytes_new(document.data(), document.size());
    GError* failure = nullptr;
    GObjectRef<PopplerDocument> pdf(poppler_document_new_from_bytes(bytes, nullptr, &failure));
    // Poppler holds its own reference to the bytes while it needs them, so ours is dropped before
    // the checks below can throw.
    g_bytes_unref(bytes);
    // Owns the GError, if there is one, so that it is freed on the throwing paths too.
    const GErrorRef error(failure);
    if (!pdf) {
        if (error && error->domain == POPPLER_ERROR && error->code == POPPLER_ERROR_ENCRYPTED) {
            throw RenderError("the PDF is encrypted: it opens only with its password");
        }
        throw RenderError(std::string("the PDF is damaged: ") +
                          (error ? error->message : "Poppler cannot read it"));
    }
    return pdf;
}

} // namespace

void drawPdfPages(std::string_view document, PageCanvas& canvas) {
    const GObjectRef<PopplerDocument> pdf = openPdf(document);
    const int pages = poppler_document_get_n_pages(pdf.get());
    if (pages <= 0) {
        throw RenderError("the PDF has no pages");
    }
    // Refused before any page is drawn.
    canvas.requireRoomFor(pages);
    for (int index = 0; index < pages; ++index) {
        // Poppler counts pages from 0, the message below from 1.
        const GObjectRef<PopplerPage> page(poppler_document_get_page(pdf.get(), index));
        if (!page) {
            throw RenderError("the PDF is damaged: page " + std::to_string(index + 1) +
                              " cannot be read");
        }
        double width = 0;
        double height = 0;
        poppler_page_get_size(page.get(), &width, &height);
        cairo_t* cr = canvas.beginPage();
        // Saved and restored around each page, so that what fitting and rendering change in the
        // context's state does not carry over to later drawing.
        cairo_save(cr);
        fitOnPage(cr, canvas.paper(), width, height);
        poppler_page_render_for_printing(page.get(), cr);
        cairo_restore(cr);
        canvas.endPage();
    }
}

// A PDF that is encrypted or damaged has no count here instead of an error. One that opens with no
// pages gives 0, though drawPdfPages refuses it.
std::optional<int> pdfPageCount(std::string_view document) {
    try {
        // The temporary document lives until the whole expression is done, so the raw pointer
        // stays valid during the call.
        return poppler_document_get_n_pages(openPdf(document).get());
    } catch (const RenderError&) {
        return std::nullopt;
    }
}

} // namespace qvfax::render
