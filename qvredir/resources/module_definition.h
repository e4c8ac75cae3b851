// The module definition of QVREDIR: its exports with their ordinals, its
// resources, the modules it imports, its local heap and start-up routine.
#pragma once

#include "win/module.h"

extern const ModuleDefinition QvredirModule;
