// The status line's text; see terminal_status.h.
#include "terminal_status.h"

namespace desktops {

std::string statusText(bool waiting, bool moving) {
    std::string text = waiting ? "Please wait..." : "";
    if (moving) {
        text += std::string(text.empty() ? "" : " | ") +
                "Moving the dialog: arrow keys; Enter leaves it there, Esc puts it back";
    }
    return text;
}

} // namespace desktops
