// The export table of the library: every entry point with its ordinal.
// An entry whose procedure is null is not yet part of the library;
// GetProcAddress finds nothing for it.
#include "dialogs/addressing/fax_dialog.h"
#include "dialogs/addressing/help_filter.h"
#include "dialogs/addressing/phonebook_browse.h"
#include "dialogs/phonebook/phonebook_dialogs.h"
#include "dialogs/preferences/preferences_dialog.h"
#include "dialogs/schedule_cover/cover_dialog.h"
#include "dialogs/schedule_cover/schedule_dialog.h"
#include "qvredir/qvredir.h"
#include "resources/module_resources.h"

namespace {
template <typename Procedure> FARPROC Export(Procedure procedure) {
    return reinterpret_cast<FARPROC>(procedure);
}
} // namespace

// clang-format off
const ModuleExport ExportTable[] = {
    {1, "WEP", Export(WEP)},
    {2, "FNEDITPROC", Export(FNEDITPROC)},
    {3, "FNDATEPROC", Export(FNDATEPROC)},
    {4, "FNTIMEPROC", Export(FNTIMEPROC)},
    {5, "FNSCHEDULEDLG", Export(FNSCHEDULEDLG)},
    {6, "FNCOVERDLG", Export(FNCOVERDLG)},
    {7, "FAXDLGLAUNCH", Export(FAXDLGLAUNCH)},
    {8, "FAXDISPATCH", Export(FAXDISPATCH)},
    {9, "FNFAXDLG", Export(FNFAXDLG)},
    {10, "FNADDDLG", Export(FNADDDLG)},
    {11, "FNPHONEBOOKDLG", Export(FNPHONEBOOKDLG)},
    {12, "FNGROUPDLG", Export(FNGROUPDLG)},
    {13, "FNNEWGROUPDLG", Export(FNNEWGROUPDLG)},
    {14, "FNPREFERENCESDLG", Export(FNPREFERENCESDLG)},
    {15, "FNABOUTDLG", Export(FNABOUTDLG)},
    {16, "_PRINTF_DEBUG", Export(_PRINTF_DEBUG)},
    {17, "BEGINCAPTURE", Export(BEGINCAPTURE)},
    {18, "RESTORECAPTURE", Export(RESTORECAPTURE)},
    {19, "REGISTERDISPATCH", Export(REGISTERDISPATCH)},
    {20, "DDEPOKEDESTINATION", Export(DDEPOKEDESTINATION)},
    {21, "FNFILTERFUNC", Export(FNFILTERFUNC)},
    {22, "FILEOPENHOOKPROC", Export(FILEOPENHOOKPROC)},
};
// clang-format on
const std::size_t ExportTableCount = sizeof ExportTable / sizeof ExportTable[0];
