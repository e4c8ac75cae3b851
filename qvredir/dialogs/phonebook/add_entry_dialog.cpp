// The Add Entry dialog; see phonebook_dialogs.h.
//
// It opens with the recipient typed into the addressing dialog (names,
// company and fax number) and, on Ok, writes the completed fields as a new
// person. Only a person the store took reaches the addressing dialog's
// destination list, NewEntryName and NewEntryId (by which the addressing
// dialog selects it, another person having the same text perhaps); when
// the write fails the user is told and the dialog stays open with what was
// typed.
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/phonebook/dialog_messages.h"
#include "dialogs/phonebook/edit_right.h"
#include "dialogs/phonebook/ok_cancel_dialog.h"
#include "dialogs/phonebook/person_fields.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "dialogs/phonebook/phonebook_dialogs.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// The fields that start with what the addressing dialog holds.
constexpr INT CopiedFields[] = {IDC_LAST_NAME,   IDC_FIRST_NAME, IDC_COMPANY,
                                IDC_FAX_COUNTRY, IDC_FAX_AREA,   IDC_FAX_NUMBER};
// Room for the longest of them (the company) and its terminator.
constexpr INT CopiedTextSize = sizeof(PersonRecord::Company);

void Initialize(HWND dialog) {
    LimitPersonFields(dialog);
    HWND faxDialog = GetParent(dialog);
    for (INT id : CopiedFields) {
        char text[CopiedTextSize] = "";
        GetDlgItemText(faxDialog, id, text, sizeof text);
        SetDlgItemText(dialog, id, text);
    }
    EnableByEditRight(dialog, IDOK);
}

void AddPerson(HWND dialog) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    PersonRecord person{};
    ReadPersonFields(dialog, &person);
    if (!CheckFaxNumber(dialog, &person) || !CheckPersonFieldsKeepInOem(dialog)) {
        return;
    }
    if (WritePerson(Shared.CurrentPhoneBook, &person) != 0) {
        ReportWriteFailure(dialog);
        return;
    }
    FormatEntryName(&person, Shared.ScratchText);
    AddListEntry(GetDlgItem(GetParent(dialog), IDC_DESTINATIONS), Shared.ScratchText, person.Id);
    lstrcpy(Shared.NewEntryName, Shared.ScratchText);
    Shared.NewEntryId = person.Id;
    EndDialog(dialog, 1);
}

} // namespace

BOOL FNADDDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    return HandleOkCancelDialog(dialog, message, wParam, Initialize, AddPerson);
}
