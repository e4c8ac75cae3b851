// The parts of the module definition, each kept in its own file: the
// string table, the dialog templates, menus and icons, the export table.
#pragma once

#include <cstddef>

#include "win/module.h"

extern const ModuleResource StringTable[];
extern const std::size_t StringTableCount;

extern const ModuleExport ExportTable[];
extern const std::size_t ExportTableCount;
