// The renderer's own side of render.h's drawing: the documents of a fax,
// one after the other, drawn onto PostScript pages or fax pages (behind
// PostScriptPages and FaxPages), and the cover page. Lives in the
// renderer's module; the host reaches it through the module's entry table
// (render_entries.h).
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "render.h"

namespace qvfax::render {

class PostScriptCanvas;

class PostScriptDrawing {
  public:
    explicit PostScriptDrawing(DocumentOptions options);
    ~PostScriptDrawing();
    PostScriptDrawing(const PostScriptDrawing&) = delete;
    PostScriptDrawing& operator=(const PostScriptDrawing&) = delete;

    DocumentKind add(std::string_view document);
    RenderedDocument finish();

  private:
    void endDrawing();

    DocumentOptions options_;
    RenderedDocument done_;
    std::unique_ptr<PostScriptCanvas> drawing_;
};

class FaxDrawing {
  public:
    FaxDrawing(DocumentOptions options, FaxPageSink sink, std::optional<int> onlyPage);
    FaxDrawing(const FaxDrawing&) = delete;
    FaxDrawing& operator=(const FaxDrawing&) = delete;

    DocumentKind add(std::string_view document);
    int pages() const { return pages_; }

  private:
    DocumentOptions options_;
    FaxPageSink sink_;
    std::optional<int> onlyPage_;
    int pages_ = 0;
};

// The cover page on PostScript or on fax pages (renderCoverPostScript and
// renderCoverFaxPages of render.h).
RenderedDocument drawCoverPostScript(const CoverPage& cover, PaperSize paper);
int drawCoverFaxPages(const CoverPage& cover, PaperSize paper, const FaxPageSink& sink);

} // namespace qvfax::render
