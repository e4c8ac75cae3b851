// PostScript, which the drawing path does not draw, through Ghostscript
// (run as the program gs, -dSAFER, on a copy in a folder of its own):
// its pages counted, and drawn as a fax server's Ghostscript draws them.
#pragma once

#include <optional>
#include <string_view>

#include "render.h"

namespace qvfax::render {

// Throws RenderError when Ghostscript cannot read the PostScript, is not
// there, or takes longer than two minutes.
int countPostScriptPages(std::string_view postScript);

// Each of its `pages` pages (or only `onlyPage`) as a fax page, 1728 dots
// wide, on the paper given.
void drawPostScriptFaxPages(std::string_view postScript, int pages, PaperSize paper,
                            const FaxPageSink& sink, std::optional<int> onlyPage);

} // namespace qvfax::render
