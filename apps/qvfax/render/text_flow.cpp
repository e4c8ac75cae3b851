// Text poured onto pages; see text_flow.h.
#include "text_flow.h"

#include <algorithm>

namespace qvfax::render {

namespace {

// Metrics are not hinted, so that a line is as wide at fax resolution as
// in PostScript; dots are black or white with no grey at their edges.
GObjectRef<PangoContext> makeContext(bool rasterized) {
    GObjectRef<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    // One unit of the drawing is one point: a font of 10 points is 10 units.
    pango_cairo_context_set_resolution(context.get(), 72);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    if (rasterized) {
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    }
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    return context;
}

double points(int pangoUnits) {
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

int pangoUnits(double points) {
    return static_cast<int>(points * PANGO_SCALE);
}

} // namespace

TextFlow::TextFlow(PageCanvas& canvas, const TextArea& area, const char* font, double pitch)
    : canvas_(canvas), area_(area), pitch_(pitch), context_(makeContext(canvas.rasterizes())),
      layout_(pango_layout_new(context_.get())) {
    const FontDescription description(pango_font_description_from_string(font));
    pango_layout_set_font_description(layout_.get(), description.get());
    pango_layout_set_width(layout_.get(), pangoUnits(area.width));
    pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(context_.get(), description.get(), nullptr);
    ascent_ = points(pango_font_metrics_get_ascent(metrics));
    blankLine_ = pitch > 0 ? pitch : ascent_ + points(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
}

cairo_t* TextFlow::page() {
    if (page_ == nullptr) {
        page_ = canvas_.beginPage();
        used_ = 0;
    }
    return page_;
}

void TextFlow::endPage(bool evenBlank) {
    if (page_ == nullptr && evenBlank) {
        page();
    }
    if (page_ != nullptr) {
        canvas_.endPage();
        page_ = nullptr;
    }
}

void TextFlow::skip(double space) {
    page();
    used_ = std::min(used_ + space, area_.height);
}

void TextFlow::addBlankLine() {
    if (page_ != nullptr && used_ + blankLine_ > area_.height) {
        endPage();
    }
    page();
    used_ += blankLine_;
}

void TextFlow::add(const Paragraph& paragraph) {
    PangoLayout* layout = layout_.get();
    pango_layout_set_text(layout, paragraph.text.data(), static_cast<int>(paragraph.text.size()));
    AttributeList attributes(pango_attr_list_new());
    // A word longer than a line is broken where the line ends, with no
    // hyphen added: the text stays as it was written (a long address or
    // number is not changed by a dash that was never in it).
    pango_attr_list_insert(attributes.get(), pango_attr_insert_hyphens_new(FALSE));
    if (paragraph.boldPrefix > 0) {
        PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
        bold->start_index = 0;
        bold->end_index = static_cast<guint>(paragraph.boldPrefix);
        pango_attr_list_insert(attributes.get(), bold);
    }
    if (paragraph.fontSize > 0) {
        pango_attr_list_insert(attributes.get(),
                               pango_attr_size_new(pangoUnits(paragraph.fontSize)));
    }
    pango_layout_set_attributes(layout, attributes.get());
    pango_layout_set_indent(layout, -pangoUnits(paragraph.hangingIndent));
    if (paragraph.hangingIndent > 0) {
        PangoTabArray* tabs = pango_tab_array_new_with_positions(
            1, FALSE, PANGO_TAB_LEFT, pangoUnits(paragraph.hangingIndent));
        pango_layout_set_tabs(layout, tabs);
        pango_tab_array_free(tabs);
    } else {
        pango_layout_set_tabs(layout, nullptr);
    }
    canvas_.countMissingGlyphs(pango_layout_get_unknown_glyphs_count(layout));
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    do {
        placeLine(line);
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
}

void TextFlow::placeLine(PangoLayoutIter* line) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(line, nullptr, &logical);
    // The line's own baseline lies this far below its top.
    const double ownAscent = points(pango_layout_iter_get_baseline(line)) - points(logical.y);
    const double height = pitch_ > 0 ? pitch_ : points(logical.height);
    if (page_ != nullptr && used_ + height > area_.height) {
        endPage();
    }
    cairo_t* cr = page();
    const double baseline = area_.top + used_ + (pitch_ > 0 ? ascent_ : ownAscent);
    cairo_move_to(cr, area_.left + points(logical.x), baseline);
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(line));
    used_ += height;
}

} // namespace qvfax::render
