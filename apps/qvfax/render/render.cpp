// render.h in the host: what needs no drawing is answered here, the rest
// is handed to the renderer's module through its entry table.
#include "render.h"

#include <cstdio>

#include "render_entries.h"

namespace qvfax::render {

namespace {

constexpr modules::HostModule Renderer = {"libqvfaxrender.so", "the renderer",
                                          QV_RENDER_ENTRIES_SYMBOL};

const RenderEntries& rendererEntries() {
    return modules::entriesOf<RenderEntries, Renderer>();
}

// The page count that the PostScript's own comments give ("%%Pages: 3",
// at its start or, for "(atend)", at its end); none when they give none.
std::optional<int> postScriptPagesComment(std::string_view postScript) {
    // The header comes first; "(atend)" defers the count to the trailer.
    constexpr std::string_view Key = "\n%%Pages:";
    constexpr std::size_t Reach = 64 * 1024;
    std::string_view place = postScript.substr(0, Reach);
    std::size_t at = place.find(Key);
    if (at != std::string_view::npos && place.substr(at + Key.size()).starts_with(" (atend)")) {
        place = postScript.substr(postScript.size() > Reach ? postScript.size() - Reach : 0);
        at = place.rfind(Key);
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    int pages = -1;
    if (std::sscanf(std::string(place.substr(at + Key.size(), 16)).c_str(), "%d", &pages) != 1 ||
        pages < 0) {
        return std::nullopt;
    }
    return pages;
}

} // namespace

PostScriptPages::PostScriptPages(DocumentOptions options)
    : drawing_(rendererEntries().newPostScriptDrawing(options)) {}

PostScriptPages::~PostScriptPages() {
    rendererEntries().deletePostScriptDrawing(drawing_);
}

DocumentKind PostScriptPages::add(std::string_view document) {
    return rendererEntries().addToPostScript(*drawing_, document);
}

RenderedDocument PostScriptPages::finish() {
    return rendererEntries().finishPostScript(*drawing_);
}

FaxPages::FaxPages(DocumentOptions options, FaxPageSink sink, std::optional<int> onlyPage)
    : drawing_(rendererEntries().newFaxDrawing(options, sink, onlyPage)) {}

FaxPages::~FaxPages() {
    rendererEntries().deleteFaxDrawing(drawing_);
}

DocumentKind FaxPages::add(std::string_view document) {
    return rendererEntries().addToFax(*drawing_, document);
}

int FaxPages::pages() const {
    return rendererEntries().faxPagesDrawn(*drawing_);
}

RenderedDocument renderPostScript(std::string_view document, const DocumentOptions& options) {
    PostScriptPages pages(options);
    pages.add(document);
    return pages.finish();
}

int renderFaxPages(std::string_view document, const DocumentOptions& options,
                   const FaxPageSink& sink, std::optional<int> onlyPage) {
    FaxPages pages(options, sink, onlyPage);
    pages.add(document);
    return pages.pages();
}

std::optional<int> pageCountOf(std::string_view document) {
    switch (detectDocumentKind(document)) {
    case DocumentKind::PostScript:
        return postScriptPagesComment(document);
    case DocumentKind::Pdf:
        return rendererEntries().pdfPageCount(document);
    case DocumentKind::Png:
    case DocumentKind::Jpeg:
        return 1;
    case DocumentKind::Tiff:
        return rendererEntries().tiffPictureCount(document);
    default:
        return std::nullopt;
    }
}

RenderedDocument renderCoverPostScript(const CoverPage& cover, PaperSize paper) {
    return rendererEntries().renderCoverPostScript(cover, paper);
}

int renderCoverFaxPages(const CoverPage& cover, PaperSize paper, const FaxPageSink& sink) {
    return rendererEntries().renderCoverFaxPages(cover, paper, sink);
}

FaxTiff readFaxTiff(const std::filesystem::path& tiff) {
    return rendererEntries().readFaxTiff(tiff);
}

int drawFaxTiffPages(const std::filesystem::path& tiff, const FaxPageSink& sink) {
    return rendererEntries().drawFaxTiffPages(tiff, sink);
}

} // namespace qvfax::render

// Under LeakSanitizer (the sanitizer builds): what the libraries the module
// loads keep or lose is not ours to free. Pango's font map holds
// fontconfig's patterns for the whole run, and cairo 1.16 loses a buffer
// while it writes a CFF font (the CJK fonts) into PostScript. The fast
// unwinder sees no further than the library's own frame, so cairo's
// allocations are left out whole; every cairo object of ours has an owner
// (handles.h). The sanitizer asks the program for these, so they live
// here, in the host's part, not in the module.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libcairo.so\n";
}

// Nor is what was left out worth a word on the standard error, which
// callers read.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
