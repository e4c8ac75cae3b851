// The batch desktop: no user. A message box is shown as its caption and
// text on the report stream (stderr) and answered with its default button;
// any other dialog that waits for input is cancelled (IDCANCEL), with an
// error on the report stream naming it. Texts are written in UTF-8.
#pragma once

#include <iosfwd>

#include "platform/desktop.h"

namespace desktops {

class BatchDesktop final : public platform::ui::Desktop {
  public:
    explicit BatchDesktop(std::ostream& report) : report_(report) {}
    bool supplyInput(HWND dialog) override;

  private:
    std::ostream& report_;
};

// Installs the process's batch desktop, reporting on stderr.
void installBatchDesktop();

} // namespace desktops
