// Modules: a library module describes itself with one ModuleDefinition
// (its name, exports, resources, local heap and initialisation routine).
// LoadLibrary finds the definition, loads the modules it imports and calls
// its initialisation routine; FreeLibrary calls its exit routine (WEP).
#pragma once

#include <cstddef>

#include "win/types.h"

struct ModuleExport {
    WORD ordinal;
    LPCSTR name;
    FARPROC procedure;
};

// Resource types, numbered as the originals number them.
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_MENU = 4;
constexpr WORD RT_DIALOG = 5;
constexpr WORD RT_STRING = 6;

// A resource is named by text (name not null) or by number (id). Its data
// is a typed object of the platform: a string (const char*), a
// DialogTemplate, a MenuTemplate or an IconImage.
struct ModuleResource {
    WORD type;
    LPCSTR name;
    WORD id;
    LPCVOID data;
};

using LibMainProc = INT (*)(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
using WepProc = INT (*)(INT exitType);

struct ModuleDefinition {
    LPCSTR name;
    const ModuleExport* exports;
    std::size_t exportCount;
    const ModuleResource* resources;
    std::size_t resourceCount;
    const LPCSTR* imports; // modules loaded first, null-terminated list or null
    WORD localHeapSize;
    LibMainProc initialize; // may be null
    WepProc exit;           // may be null; also found as export WEP
};

// A shared library module exports a pointer to its definition under this C
// name: extern "C" const ModuleDefinition* const QvModuleDefinition.
#define QV_MODULE_DEFINITION_SYMBOL "QvModuleDefinition"
