// The module definition of QVREDIR.
#include "resources/module_definition.h"

#include "handoff/lifecycle.h"
#include "qvredir/qvredir.h"
#include "resources/module_resources.h"

namespace {
// The Universal Printer Driver carries the job write of ordinal 300.
const LPCSTR Imports[] = {"UNIDRV", nullptr};
constexpr WORD LocalHeapSize = 8 * 1024;
} // namespace

const ModuleDefinition QvredirModule = {
    .name = "QVREDIR",
    .exports = ExportTable,
    .exportCount = ExportTableCount,
    .resources = ResourceTable,
    .resourceCount = ResourceTableCount,
    .imports = Imports,
    .localHeapSize = LocalHeapSize,
    .initialize = LibMain,
    .exit = WEP,
};
