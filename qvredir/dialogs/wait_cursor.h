// The hourglass while a dialog's long operation runs (filling or changing
// lists, collecting the recipients): shown for the life of the object, the
// cursor that was there before shown again at its end, on every way out.
#pragma once

#include "win/user.h"

class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};
