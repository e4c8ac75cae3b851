// GDI colours for painting controls: the text background colour of a
// device context and the stock brushes. A dialog's WM_CTLCOLOR handler uses
// them to choose how its controls are painted.
#pragma once

#include "win/export.h"
#include "win/types.h"

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}

constexpr INT WHITE_BRUSH = 0;
constexpr INT LTGRAY_BRUSH = 1;
constexpr INT GRAY_BRUSH = 2;
constexpr INT DKGRAY_BRUSH = 3;
constexpr INT BLACK_BRUSH = 4;

// The previous colour; 0x80000000 when dc is not a device context.
QVWIN_EXPORT COLORREF SetBkColor(HDC dc, COLORREF color);
QVWIN_EXPORT COLORREF GetBkColor(HDC dc);
QVWIN_EXPORT HGDIOBJ GetStockObject(INT object);
