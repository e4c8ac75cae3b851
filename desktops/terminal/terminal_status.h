// The terminal desktop's status line: what a dialog asked of the screen
// that has no window of its own here. The hourglass while it is set, and
// the last help request (there is no help viewer on the terminal, so the
// file and the topic are shown instead).
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"

namespace desktops {

// "Please wait...", "Help: topic 259 of QVREDIR.HLP", both joined with
// " | ", or "" when there is nothing to show.
std::string statusText(bool waiting, const std::optional<platform::ui::HelpRequest>& help);

} // namespace desktops
