// Paint contexts and stock brushes. A paint context lives for one
// WM_CTLCOLOR question; its handle is freed when the answer is read.
// Stock brush handles are fixed small numbers, the same for the session;
// a brush that is none of them paints white.
#include "paint_colors.h"

#include <map>

#include "user_internal.h"
#include "win/gdi_colors.h"

namespace {

constexpr HGDIOBJ FirstStockBrush = 0x0F00;
constexpr COLORREF InvalidColor = 0x80000000;
constexpr COLORREF White = RGB(255, 255, 255);

// The colours of the stock brushes, WHITE_BRUSH to BLACK_BRUSH.
constexpr COLORREF stockColors[] = {White, RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                    RGB(0, 0, 0)};

COLORREF colorOf(HBRUSH brush) {
    const int stock = static_cast<int>(brush) - static_cast<int>(FirstStockBrush);
    return stock >= WHITE_BRUSH && stock <= BLACK_BRUSH ? stockColors[stock] : White;
}

std::map<HDC, COLORREF>& contexts() {
    static std::map<HDC, COLORREF> open;
    return open;
}

HDC openContext() {
    HDC dc = 0x0E00;
    while (contexts().count(dc) != 0) {
        ++dc;
    }
    contexts()[dc] = White;
    return dc;
}

} // namespace

COLORREF SetBkColor(HDC dc, COLORREF color) {
    auto found = contexts().find(dc);
    if (found == contexts().end()) {
        return InvalidColor;
    }
    const COLORREF previous = found->second;
    found->second = color;
    return previous;
}

COLORREF GetBkColor(HDC dc) {
    auto found = contexts().find(dc);
    return found != contexts().end() ? found->second : InvalidColor;
}

HGDIOBJ GetStockObject(INT object) {
    if (object < WHITE_BRUSH || object > BLACK_BRUSH) {
        return 0;
    }
    return static_cast<HGDIOBJ>(FirstStockBrush + object);
}

namespace user {

PaintColors askControlColors(HWND control, WORD kind) {
    Window* window = findWindow(control);
    HWND asked = window != nullptr && window->parent != 0 ? window->parent : control;
    const HDC dc = openContext();
    const auto brush =
        static_cast<HBRUSH>(SendMessage(asked, WM_CTLCOLOR, dc, MAKELONG(control, kind)));
    const HBRUSH chosen = brush != 0 ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    PaintColors colors{chosen, colorOf(chosen), contexts()[dc]};
    contexts().erase(dc);
    return colors;
}

} // namespace user
