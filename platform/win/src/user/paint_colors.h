// The colours a control is painted with: USER opens a paint context, asks
// the parent with WM_CTLCOLOR, and reads back the brush and the text
// background colour that the parent chose.
#pragma once

#include "win/user.h"

namespace user {

struct PaintColors {
    HBRUSH brush;
    COLORREF brushColor;
    COLORREF textBackground;
};

// kind: CTLCOLOR_EDIT, CTLCOLOR_LISTBOX ... ; a dialog asks itself.
PaintColors askControlColors(HWND control, WORD kind);

} // namespace user
