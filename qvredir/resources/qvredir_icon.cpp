// Icon 102, the product's fax machine, shown in the addressing and About
// dialogs: a sheet going into the machine, and its keys. It fills the
// 24 x 16 dialog units (6 x 2 cells) the dialogs give it.
#include "resources/module_resources.h"

namespace {

const LPCSTR IconRows[] = {
    "_|~~|_",
    "|_oo_|",
};

} // namespace

const IconImage QvredirIcon = {6, 2, IconRows};
