// The paper sizes in points, which the drawing path lays pages out on and
// the fax page's height follows from.
#pragma once

#include "render.h"

namespace qvfax::render {

struct Paper {
    double width;  // points
    double height; // points
};
Paper paperOf(PaperSize size);
// The height of the paper in fax dots (lines of a fax page).
int faxDotsDown(const Paper& paper);

} // namespace qvfax::render
