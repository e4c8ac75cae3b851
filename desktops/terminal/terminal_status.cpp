// The status line's text; see terminal_status.h.
#include "terminal_status.h"

namespace desktops {
namespace {

std::string describe(const platform::ui::HelpRequest& help) {
    switch (help.command) {
    case HELP_CONTEXT:
        return "Help: topic " + std::to_string(help.data) + " of " + help.file;
    case HELP_INDEX:
        return "Help: the contents of " + help.file;
    default:
        return "Help: command " + std::to_string(help.command) + " of " + help.file;
    }
}

} // namespace

std::string statusText(bool waiting, bool moving,
                       const std::optional<platform::ui::HelpRequest>& help) {
    std::string text = waiting ? "Please wait..." : "";
    const auto add = [&text](const std::string& news) {
        text += (text.empty() ? "" : " | ") + news;
    };
    if (moving) {
        add("Moving the dialog: arrow keys; Enter leaves it there, Esc puts it back");
    }
    if (help) {
        add(describe(*help));
    }
    return text;
}

} // namespace desktops
