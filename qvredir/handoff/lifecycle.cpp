// Loading and unloading of the library, and its trace entry.
//
// Loading fills LibraryInstance and the four resource strings, and loads
// the user's saved job preferences (person names, high priority), so that
// every job follows them from the start; nothing else (no other setting,
// no network call) is read before a call comes.
#include "handoff/lifecycle.h"

#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "qvredir/qvredir.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"

INT LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR) {
    if (heapSize != 0) {
        UnlockData(dataSegment);
    }
    Shared.LibraryInstance = instance;
    LoadString(instance, IDS_SETTINGS_SECTION, Shared.SettingsSection,
               sizeof Shared.SettingsSection);
    LoadString(instance, IDS_SETTINGS_FILE, Shared.SettingsFile, sizeof Shared.SettingsFile);
    LoadString(instance, IDS_UPDATE_CAPTION, Shared.UpdateCaption, sizeof Shared.UpdateCaption);
    LoadString(instance, IDS_EDIT_CAPTION, Shared.EditCaption, sizeof Shared.EditCaption);
    LoadUsePersonName();
    LoadHighPriority();
    return 1;
}

INT WEP(INT) {
    FreeJobBuffers();
    return 1;
}

// Traces are discarded: the library keeps no log.
void _PRINTF_DEBUG(LPCSTR, ...) {}
