// Text poured onto pages: each paragraph laid out by Pango (every script
// shaped, fonts falling back where one lacks a character), wrapped at word
// boundaries within the text area, and its lines placed one under the
// other, on a new page when the area is full.
//
// Lines are laid out the same way for every canvas (metrics are not fitted
// to a resolution), so a preview breaks lines and pages exactly where the
// PostScript does.
#pragma once

#include <string_view>

#include <pango/pangocairo.h>

#include "handles.h"
#include "page_canvas.h"

namespace qvfax::render {

struct TextArea {
    double left, top, width, height; // points
};

struct Paragraph {
    std::string_view text;      // UTF-8
    std::size_t boldPrefix = 0; // bytes at the start set in bold (a label)
    double fontSize = 0;        // points; 0: the flow's font's size
    // Lines after the first start this far in (points), which is also the
    // first line's one tab stop: "Label:\tvalue" keeps values in a column.
    double hangingIndent = 0;
};

class TextFlow {
  public:
    // `font` in Pango's form ("Noto Sans Mono 10"). `pitch`: the distance
    // from one baseline to the next in points, the same for every line
    // whatever fonts it falls back to (0: each line as high as it is).
    TextFlow(PageCanvas& canvas, const TextArea& area, const char* font, double pitch = 0);

    void add(const Paragraph& paragraph);
    // An empty line.
    void addBlankLine();
    // Leaves `points` of space (no more than the rest of the page).
    void skip(double points);
    // Ends the page the text is on; with `evenBlank`, a page is begun for
    // it first when none is, so that the page is there though empty.
    void endPage(bool evenBlank = false);

    // The page the text is on, begun when none is; `y` is the top of the
    // next line there, in points from the paper's top.
    cairo_t* page();
    double y() const { return area_.top + used_; }
    const TextArea& area() const { return area_; }

  private:
    void placeLine(PangoLayoutIter* line);

    PageCanvas& canvas_;
    TextArea area_;
    double pitch_;
    double ascent_ = 0;    // of the font, for lines at a pitch
    double blankLine_ = 0; // the height of an empty line
    GObjectRef<PangoContext> context_;
    GObjectRef<PangoLayout> layout_;
    cairo_t* page_ = nullptr;
    double used_ = 0; // of the area's height on this page
};

} // namespace qvfax::render
