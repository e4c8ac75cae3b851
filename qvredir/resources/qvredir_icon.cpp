// Icon 102, the product's fax machine, shown in the addressing and About
// dialogs: a sheet going into the machine, its keys and its tray.
#include "resources/module_resources.h"

namespace {

const LPCSTR IconRows[] = {
    "  |~~~|  ",
    " _|___|_ ",
    "|[] ooo |",
    "|_______|",
};

} // namespace

const IconImage QvredirIcon = {9, 4, IconRows};
