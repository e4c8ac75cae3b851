// The cover page of a fax: a title, the fields that say whom the fax is
// for and from, and the sender's comments, laid out by the same text flow
// as documents, so that every name appears as it was written.
#include <string>
#include <vector>

#include "drawing.h"
#include "page_canvas.h"
#include "text_flow.h"

namespace qvfax::render {

namespace {

constexpr const char* CoverFont = "Noto Sans,DejaVu Sans,sans-serif 12";
constexpr double CoverMargin = 54; // points
constexpr double LabelColumn = 96; // points: where the fields' values start
constexpr double TitleSize = 36;   // points
constexpr double RuleSpace = 14;   // points: a rule with space around it

void drawRule(TextFlow& flow) {
    cairo_t* cr = flow.page();
    const TextArea& area = flow.area();
    const double y = flow.y() + RuleSpace / 2;
    cairo_save(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, area.left, y);
    cairo_line_to(cr, area.left + area.width, y);
    cairo_stroke(cr);
    cairo_restore(cr);
    flow.skip(RuleSpace);
}

void addField(TextFlow& flow, const std::string& label, const std::string& value) {
    if (value.empty()) {
        return;
    }
    const std::string line = label + "\t" + value;
    flow.add({line, label.size(), 0, LabelColumn});
}

// Each line of the comments a paragraph of its own.
void addComments(TextFlow& flow, const std::string& comments) {
    std::size_t start = 0;
    while (start <= comments.size()) {
        const std::size_t end = std::min(comments.find('\n', start), comments.size());
        std::string_view line(comments.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            flow.addBlankLine();
        } else {
            flow.add({line});
        }
        start = end + 1;
    }
}

void drawCover(const CoverPage& cover, PageCanvas& canvas) {
    const Paper& paper = canvas.paper();
    TextFlow flow(
        canvas,
        {CoverMargin, CoverMargin, paper.width - 2 * CoverMargin, paper.height - 2 * CoverMargin},
        CoverFont);
    const std::string title = "FAX";
    flow.add({title, title.size(), TitleSize});
    drawRule(flow);
    addField(flow, "To:", cover.to);
    addField(flow, "Company:", cover.company);
    addField(flow, "Fax:", cover.faxNumber);
    addField(flow, "From:", cover.from);
    addField(flow, "Re:", cover.regarding);
    addField(flow, "Date:", cover.date);
    addField(flow, "Pages:", cover.pages > 0 ? std::to_string(cover.pages) : "");
    if (!cover.comments.empty()) {
        drawRule(flow);
        addComments(flow, cover.comments);
    }
    flow.endPage(true);
}

} // namespace

RenderedDocument drawCoverPostScript(const CoverPage& cover, PaperSize paper) {
    PostScriptCanvas canvas(paper, Limits{}.pages);
    drawCover(cover, canvas);
    const int pages = canvas.pages();
    const int missingGlyphs = canvas.missingGlyphs();
    return {pages, canvas.finish(), missingGlyphs};
}

int drawCoverFaxPages(const CoverPage& cover, PaperSize paper, const FaxPageSink& sink) {
    FaxCanvas canvas(paper, Limits{}.pages, sink, std::nullopt);
    drawCover(cover, canvas);
    return canvas.pages();
}

} // namespace qvfax::render
