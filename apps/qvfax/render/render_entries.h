// The renderer's module (libqvfaxrender.so) and the host: the module
// exports one table of entry points under the C name QvRenderEntries
// (qvfax/modules/host_module.h), and render.h's functions in the host call
// through it, so that Pango, Cairo, Poppler, libtiff and the rest are
// loaded only when a document or a fax is drawn or its pages counted. A
// RenderError thrown in the module reaches the host's caller as it is.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "qvfax/modules/host_module.h"
#include "render.h"

namespace qvfax::render {

struct RenderEntries {
    static constexpr int Version = 2;
    modules::EntriesHeader header;

    // PostScriptPages and FaxPages: the host's object owns the module's,
    // which the delete entry releases.
    PostScriptDrawing* (*newPostScriptDrawing)(const DocumentOptions& options);
    DocumentKind (*addToPostScript)(PostScriptDrawing& drawing, std::string_view document);
    RenderedDocument (*finishPostScript)(PostScriptDrawing& drawing);
    void (*deletePostScriptDrawing)(PostScriptDrawing* drawing);
    FaxDrawing* (*newFaxDrawing)(const DocumentOptions& options, const FaxPageSink& sink,
                                 std::optional<int> onlyPage);
    DocumentKind (*addToFax)(FaxDrawing& drawing, std::string_view document);
    int (*faxPagesDrawn)(const FaxDrawing& drawing);
    void (*deleteFaxDrawing)(FaxDrawing* drawing);

    // The page counts of pageCountOf that need the documents' libraries.
    std::optional<int> (*pdfPageCount)(std::string_view document);
    std::optional<int> (*tiffPictureCount)(std::string_view document);

    RenderedDocument (*renderCoverPostScript)(const CoverPage& cover, PaperSize paper);
    int (*renderCoverFaxPages)(const CoverPage& cover, PaperSize paper, const FaxPageSink& sink);

    FaxTiff (*readFaxTiff)(const std::filesystem::path& tiff);
    int (*drawFaxTiffPages)(const std::filesystem::path& tiff, const FaxPageSink& sink);
};

} // namespace qvfax::render

// What the module exports, and the host looks up.
#define QV_RENDER_ENTRIES_SYMBOL "QvRenderEntries"
