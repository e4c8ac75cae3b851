// The parts of the module definition: the resource table (strings, and the
// dialog templates, menus and icons declared below, each defined in a file
// of its own) and the export table.
#pragma once

#include <cstddef>

#include "win/module.h"
#include "win/resource_templates.h"

extern const ModuleResource ResourceTable[];
extern const std::size_t ResourceTableCount;

extern const ModuleExport ExportTable[];
extern const std::size_t ExportTableCount;

extern const DialogTemplate ScheduleDialogTemplate;
extern const DialogTemplate CoverDialogTemplate;
extern const MenuTemplate CoverMenu;
extern const DialogTemplate PreferencesDialogTemplate;
extern const DialogTemplate AboutDialogTemplate;
extern const DialogTemplate PhoneBookDialogTemplate;
extern const DialogTemplate AddDialogTemplate;
extern const DialogTemplate NewGroupDialogTemplate;
extern const DialogTemplate GroupDialogTemplate;

// The icon of the product, resource 102.
constexpr WORD QvredirIconId = 102;
extern const IconImage QvredirIcon;

extern const DialogTemplate FaxDialogTemplate;
