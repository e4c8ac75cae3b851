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

std::string statusText(bool waiting, const std::optional<platform::ui::HelpRequest>& help) {
    std::string text = waiting ? "Please wait..." : "";
    if (help) {
        text += (text.empty() ? "" : " | ") + describe(*help);
    }
    return text;
}

} // namespace desktops
