// How a text falls into lines on the cell grid (a character a column):
// broken at word boundaries to fit a width, as DrawText breaks a text with
// DT_WORDBREAK. A desktop's renderer draws a static control's text by these
// lines and a message box sizes itself by them, so the lines it made room
// for are the lines shown.
#pragma once

#include <string>
#include <vector>

#include "win/export.h"

namespace platform::cells {

// The lines of `text`, none longer than `width` (at least 1): a line feed
// (CR LF or LF) ends a line, and no empty line follows a last one; a longer
// line breaks after its last blank that fits, the blank dropped; a word
// longer than the width breaks inside it. An empty text is one empty line.
QVWIN_EXPORT std::vector<std::string> wrapWords(const std::string& text, int width);

} // namespace platform::cells
