// Installation of the batch desktop; its behaviour is the platform's own
// answer for a session without a user.
#include "desktops/batch_desktop.h"

namespace desktops {

void installBatchDesktop() {
    static BatchDesktop desktop;
    platform::ui::installDesktop(&desktop);
}

} // namespace desktops
