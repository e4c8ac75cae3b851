// The renderer's module: its entry table (render_entries.h), the one name
// its dynamic symbol table exports.
#include "document_pages.h"
#include "drawing.h"
#include "fax_tiff.h"
#include "render_entries.h"

namespace qvfax::render {

namespace {

// Gathers the renderer's functions into one constant table, which code outside the module reaches
// through the exported pointer to its header. PostScript and fax drawings are objects made by one
// entry, fed documents by another and freed by a third, so the module's own new and delete stay
// paired. The other entries are plain function pointers that need no drawing object.
constexpr RenderEntries Entries = {
    .header = {RenderEntries::Version, sizeof(RenderEntries)},
    .newPostScriptDrawing =
        [](const DocumentOptions& options) { return new PostScriptDrawing(options); },
    .addToPostScript = [](PostScriptDrawing& drawing,
                          std::string_view document) { return drawing.add(document); },
    .finishPostScript = [](PostScriptDrawing& drawing) { return drawing.finish(); },
    .deletePostScriptDrawing = [](PostScriptDrawing* drawing) { delete drawing; },
    .newFaxDrawing =
        [](const DocumentOptions& options, const FaxPageSink& sink, std::optional<int> onlyPage) {
            // FaxCanvas keeps its sink by reference, so a sink that reaches one through this
            // drawing must outlive the drawing of its pages.
            return new FaxDrawing(options, sink, onlyPage);
        },
    .addToFax = [](FaxDrawing& drawing,
                   std::string_view document) { return drawing.add(document); },
    .faxPagesDrawn = [](const FaxDrawing& drawing) { return drawing.pages(); },
    .deleteFaxDrawing = [](FaxDrawing* drawing) { delete drawing; },
    .pdfPageCount = pdfPageCount,
    .tiffPictureCount = tiffPictureCount,
    .renderCoverPostScript = drawCoverPostScript,
    .renderCoverFaxPages = drawCoverFaxPages,
    .readFaxTiff = readFaxTiffFile,
    .drawFaxTiffPages = drawFaxTiffFilePages,
};

} // namespace

} // namespace qvfax::render

// A const at namespace scope would have internal linkage; extern "C" written directly on the
// declaration makes it external and leaves the name unmangled for lookup.
extern "C" __attribute__((visibility("default")))
const qvfax::modules::EntriesHeader* const QvRenderEntries = &qvfax::render::Entries.header;
