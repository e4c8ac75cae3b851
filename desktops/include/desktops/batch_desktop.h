// The batch desktop: no user. A message box prints its caption and text to
// stderr and is answered with its default button; any other dialog that
// waits for input is cancelled (IDCANCEL) with an error on stderr.
#pragma once

#include "platform/desktop.h"

namespace desktops {

class BatchDesktop final : public platform::ui::Desktop {
  public:
    bool supplyInput(HWND dialog) override { return platform::ui::answerAsBatch(dialog); }
};

// Installs the process's batch desktop.
void installBatchDesktop();

} // namespace desktops
