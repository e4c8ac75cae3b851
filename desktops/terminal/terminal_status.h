// The terminal desktop's status line: what a dialog asked of the screen
// that has no window of its own here. The hourglass while it is set, the
// keys of a dialog being moved, and the last help request (there is no
// help viewer on the terminal, so the file and the topic are shown
// instead).
#pragma once

#include <optional>
#include <string>

#include "platform/desktop.h"

namespace desktops {

// "Please wait...", the keys of a move, "Help: topic 259 of QVREDIR.HLP",
// joined with " | ", or "" when there is nothing to show.
std::string statusText(bool waiting, bool moving,
                       const std::optional<platform::ui::HelpRequest>& help);

} // namespace desktops
