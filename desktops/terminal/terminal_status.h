// The terminal desktop's status line: what has no window of its own here.
// The hourglass while it is set, and the keys of a dialog being moved.
#pragma once

#include <string>

namespace desktops {

// "Please wait...", the keys of a move, joined with " | ", or "" when there
// is nothing to show.
std::string statusText(bool waiting, bool moving);

} // namespace desktops
