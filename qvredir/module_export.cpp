// What makes libqvredir.so a loadable module: its definition under the
// name the module loader looks for.
#include "resources/module_definition.h"

extern "C" __attribute__((visibility("default"))) const ModuleDefinition* const QvModuleDefinition =
    &QvredirModule;
