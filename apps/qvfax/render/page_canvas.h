// Where pages are drawn. A canvas takes one page after another, each drawn
// with Cairo in points (1/72 inch) from the paper's top left corner: the
// PostScript canvas collects them as one PostScript document, the fax
// canvas turns each into a black and white picture at fax resolution.
//
// Both refuse a page past the page limit, so that a document is never
// drawn further than it may go.
#pragma once

#include <optional>
#include <string>

#include <cairo.h>

#include "handles.h"
#include "paper.h"
#include "render.h"

namespace qvfax::render {

class PageCanvas {
  public:
    // `pagesBefore`: pages of the same fax drawn before this canvas, which
    // count towards the limit.
    PageCanvas(PaperSize paper, int pageLimit, int pagesBefore = 0);
    virtual ~PageCanvas() = default;
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    // The next page, white, to draw on until endPage. Throws RenderError
    // (TooManyPages) for a page past the limit.
    cairo_t* beginPage();
    void endPage();

    // Throws RenderError (TooManyPages) when a document of `pages` pages
    // would pass the limit, so that it is refused before it is drawn.
    void requireRoomFor(int pages) const;

    const Paper& paper() const { return paper_; }
    int pages() const { return pages_; }
    int pagesBefore() const { return pagesBefore_; }
    // Characters drawn as a box, as no font of this machine has them.
    void countMissingGlyphs(int count) { missingGlyphs_ += count; }
    int missingGlyphs() const { return missingGlyphs_; }
    // Whether the pages become dots: text is then drawn without grey edges,
    // as a fax has none.
    virtual bool rasterizes() const = 0;

  protected:
    virtual cairo_t* startPage(int page) = 0;
    virtual void finishPage(int page) = 0;

  private:
    Paper paper_;
    int pageLimit_;
    int pagesBefore_;
    int pages_ = 0;
    int missingGlyphs_ = 0;
    bool open_ = false;
};

class PostScriptCanvas final : public PageCanvas {
  public:
    PostScriptCanvas(PaperSize paper, int pageLimit, int pagesBefore = 0);
    bool rasterizes() const override { return false; }
    // Ends the document; its PostScript.
    std::string finish();

  private:
    cairo_t* startPage(int page) override;
    void finishPage(int page) override;

    std::string postScript_;
    CairoSurface surface_;
    CairoContext context_;
};

class FaxCanvas final : public PageCanvas {
  public:
    // Hands `sink` each page, or only page `onlyPage` when given (the
    // others are drawn on nothing), numbered on from `pagesBefore`.
    FaxCanvas(PaperSize paper, int pageLimit, const FaxPageSink& sink, std::optional<int> onlyPage,
              int pagesBefore = 0);
    bool rasterizes() const override { return true; }

  private:
    cairo_t* startPage(int page) override;
    void finishPage(int page) override;
    bool wanted(int page) const { return !onlyPage_ || *onlyPage_ == pagesBefore() + page; }

    const FaxPageSink& sink_;
    std::optional<int> onlyPage_;
    CairoSurface surface_;
    CairoContext context_;
};

// Makes the drawing of a picture of `width` x `height` (in its own units)
// fill the page as far as it can without distortion, centred; a picture
// wider than high is turned a quarter to the left (its top along the
// left edge) to stand on the page.
void fitOnPage(cairo_t* cr, const Paper& paper, double width, double height);

} // namespace qvfax::render
