// libqvwin.so is built with hidden visibility: only what the platform's
// public headers mark with QVWIN_EXPORT is visible to the programs, modules
// and desktops that link it.
#pragma once

#define QVWIN_EXPORT __attribute__((visibility("default")))
