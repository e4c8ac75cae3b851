// Control IDs of the addressing dialog (template FAXDLG), and the private
// message that asks it for help.
#pragma once

#include "win/types.h"

enum FaxDialogControl : INT {
    IDC_SENDER = 200,
    IDC_FIRST_NAME = 201,
    IDC_LAST_NAME = 202,
    IDC_COMPANY = 203,
    IDC_PHONEBOOK_NAME = 205,
    IDC_DESTINATIONS = 206,
    IDC_ADD = 207,
    IDC_EDIT = 208,
    IDC_INCLUDE_COVER = 209,
    IDC_EDIT_COVER = 210,
    IDC_SCHEDULE = 211,
    IDC_PRINT_DOCUMENT = 212,
    IDC_PHONEBOOK_KIND = 213,
    IDC_OPEN = 301,
    IDC_BILLING = 303,
    IDC_FAX_NUMBER = 309,
    IDC_FAX_COUNTRY = 312,
    IDC_FAX_AREA = 313,
    IDC_GROUPS = 406,
};

// Commands the dialog adds to its system menu.
enum FaxDialogMenuCommand : UINT {
    IDM_PREFERENCES = 150,
    IDM_ABOUT = 151,
    IDM_HELP = 152,
};

// Posted by the message filter when F1 is pressed in a dialog or menu of
// the library; wParam is the filter code.
constexpr UINT WM_FAXDLG_HELP = 2024;
