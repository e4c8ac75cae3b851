// The colours a dialog asks for (WM_CTLCOLOR's brushes and text
// backgrounds) on a terminal with the eight basic curses colours: each
// background becomes the nearest of them, the terminal's own background
// stands for white, and text takes the colour that reads on it.
#pragma once

#include "win/types.h"

namespace desktops {

// A curses colour (COLOR_BLACK ... COLOR_WHITE), or -1 for the terminal's
// own background (white, and what is nearer to white than to light gray).
short terminalBackground(COLORREF color);
// The colour of plain text on that background: the terminal's own (-1) on
// its own background, black on the light colours, white on the dark ones.
short terminalForeground(short background);

} // namespace desktops
