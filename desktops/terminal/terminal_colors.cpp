// Nearest colours; see terminal_colors.h. The eight basic colours are
// taken at their usual values (light gray for COLOR_WHITE).
#include "terminal_colors.h"

// After the platform's headers: curses defines TRUE and FALSE as macros.
#include <curses.h>

namespace desktops {
namespace {

struct Basic {
    short colour;
    int red;
    int green;
    int blue;
};

constexpr Basic basics[] = {
    {-1, 255, 255, 255}, // the terminal's own background, for white
    {COLOR_BLACK, 0, 0, 0},      {COLOR_RED, 128, 0, 0},       {COLOR_GREEN, 0, 128, 0},
    {COLOR_YELLOW, 128, 128, 0}, {COLOR_BLUE, 0, 0, 128},      {COLOR_MAGENTA, 128, 0, 128},
    {COLOR_CYAN, 0, 128, 128},   {COLOR_WHITE, 192, 192, 192},
};

int channel(COLORREF color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

} // namespace

short terminalBackground(COLORREF color) {
    short nearest = -1;
    long best = -1;
    for (const Basic& basic : basics) {
        const long dr = channel(color, 0) - basic.red;
        const long dg = channel(color, 8) - basic.green;
        const long db = channel(color, 16) - basic.blue;
        const long distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = basic.colour;
        }
    }
    return nearest;
}

short terminalForeground(short background) {
    switch (background) {
    case -1:
        return -1;
    case COLOR_WHITE:
    case COLOR_YELLOW:
    case COLOR_CYAN:
    case COLOR_GREEN:
        return COLOR_BLACK;
    default:
        return COLOR_WHITE;
    }
}

} // namespace desktops
