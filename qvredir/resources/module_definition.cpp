// The module definition of QVREDIR.
#include "resources/module_definition.h"

#include "handoff/lifecycle.h"
#include "handoff/qvredir.h"
#include "resources/module_resources.h"

namespace {
// The Universal Printer Driver carries the job write of ordinal 300.
const LPCSTR Imports[] = {"UNIDRV", nullptr};
constexpr WORD LocalHeapSize = 8 * 1024;
} // namespace

const ModuleDefinition QvredirModule = {
    "QVREDIR", ExportTable,   ExportTableCount, StringTable, StringTableCount,
    Imports,   LocalHeapSize, LibMain,          WEP,
};
