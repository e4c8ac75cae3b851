// Menu 101: the menu bar of the Coverpage Text dialog, three commands
// directly on the bar that work on the text field through the clipboard.
#include <iterator>

#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "resources/module_resources.h"

namespace {
const MenuItemTemplate CoverMenuItems[] = {
    {IDM_COVER_COPY, "&Copy"},
    {IDM_COVER_CUT, "&C&ut"},
    {IDM_COVER_PASTE, "&Paste"},
};
} // namespace

const MenuTemplate CoverMenu = {CoverMenuItems, std::size(CoverMenuItems)};
