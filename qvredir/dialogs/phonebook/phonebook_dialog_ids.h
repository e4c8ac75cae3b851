// Control IDs of the phonebook editing dialogs (templates PHONEBOOKDLG,
// ADDDLG, NEWGROUPDLG and GROUPDLG). The person fields, the Add and Edit
// buttons, the Open button and the file name label have the IDs they have
// in the addressing dialog, whose own fields the Add Entry dialog reads.
#pragma once

#include "dialogs/addressing/fax_dialog_ids.h"
#include "win/types.h"

enum PhoneBookDialogControl : INT {
    IDC_PERSON_LIST = 302,
    IDC_NOTES = 304,
    IDC_REMOVE_PERSON = 307,
    IDC_USE_COMPANY = 311,
    IDC_VOICE_AREA = 314,
    IDC_VOICE_COUNTRY = 315,
    IDC_VOICE_NUMBER = 316,
    IDC_AVAILABLE_MEMBERS = 401,
    IDC_GROUP_MEMBERS = 402,
    IDC_NEW_GROUP_NAME = 403,
    IDC_GROUP_NAME = 406,
    IDC_REMOVE_MEMBERS = 407,
};
