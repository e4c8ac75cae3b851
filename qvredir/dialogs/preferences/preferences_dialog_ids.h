// Control IDs of the Preferences dialog (template PREFERENCESDLG).
#pragma once

#include "win/types.h"

enum PreferencesDialogControl : INT {
    IDC_ALWAYS_INCLUDE_COVER = 209,
    IDC_FORCE_CONNECTION = 800,
    IDC_FAX_QUEUE = 801,
    IDC_SAVE_COVERPAGES = 802,
    IDC_USE_PERSON_NAME = 803,
    IDC_HIGH_PRIORITY = 806,
};
