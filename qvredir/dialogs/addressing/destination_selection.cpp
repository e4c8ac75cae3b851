// The recipient's fields and the destination list of the addressing
// dialog: typing a recipient, showing the selected entry, updating it in
// place, and the editor, Add Entry and group dialogs opened from here.
//
// ShownEntryIndex and ManualEntry form a small state machine over the
// fields: nothing shown (-1, 0), also once the list has been refilled or
// when the person selected cannot be read; an entry shown (its index, 0),
// after a selection change, Edit/Update or SelectNewEntry; typed by hand (1), after the user typed
// into a recipient field. The dialog's own filling of the fields raises EN_CHANGE as typing does,
// so whatever fills them clears ManualEntry and gives the Edit button back its caption afterwards.
#include "dialogs/addressing/entry_fields.h"
#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/fax_dialog_parts.h"
#include "dialogs/addressing/library_dialogs.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/oem_text.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr INT QuestionSize = 64;
constexpr INT CaptionSize = 32;

HWND DestinationList(HWND dialog) {
    return GetDlgItem(dialog, IDC_DESTINATIONS);
}

LRESULT SelectedCount(HWND dialog) {
    return SendMessage(DestinationList(dialog), LB_GETSELCOUNT, 0, 0);
}

// Whether entry `index` exists and is a person (a group's text begins
// with "["); its ID then in `id`. The index is the list's 16-bit line,
// which past 32,767 an INT holds as a negative number.
bool PersonEntryAt(HWND list, INT index, WORD& id) {
    if (static_cast<WPARAM>(index) >= SendMessage(list, LB_GETCOUNT, 0, 0)) {
        return false;
    }
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                reinterpret_cast<LPARAM>(Shared.ScratchText));
    if (Shared.ScratchText[0] == '[') {
        return false;
    }
    id = static_cast<WORD>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    return true;
}

bool ReadPersonById(WORD id, PersonRecord& person) {
    person = PersonRecord{};
    person.Id = id;
    return Shared.CurrentPhoneBook != nullptr &&
           ReadPerson(Shared.CurrentPhoneBook, FALSE, &person, nullptr) == 0;
}

void BackToEditMode(HWND dialog) {
    Shared.ManualEntry = 0;
    SetEditButtonMode(GetDlgItem(dialog, IDC_EDIT), FALSE);
}

// Writes the typed fields into the person of entry `index` and sorts its
// new text into the list, selected and shown; the other selected entries
// stay so.
void UpdatePersonInPlace(HWND dialog, INT index, WORD id) {
    PersonRecord person;
    if (!ReadPersonById(id, person)) {
        MessageBox(0, "pb read failed miserably!\r\n", nullptr, MB_OK);
        return;
    }
    ReadRecipientFields(dialog, &person);
    if (WritePerson(Shared.CurrentPhoneBook, &person) != 0) {
        MessageBox(0, "pb write failed miserably!\r\n", nullptr, MB_OK);
        return;
    }
    HWND list = DestinationList(dialog);
    FormatEntryName(&person, Shared.ScratchText);
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    const LRESULT added =
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Shared.ScratchText));
    if (added >= 0) {
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(added), person.Id);
        SendMessage(list, LB_SETSEL, TRUE, MAKELONG(static_cast<WORD>(added), 0));
        // The entry keeps being the one shown where its new text sorted it,
        // so that a click on the entry that took its old place selects that.
        Shared.ShownEntryIndex = static_cast<INT>(added);
    }
}

// The phonebook editor, told which person to show first by its ID (0 for
// nobody).
void OpenPhoneBookEditor(HWND dialog, WORD personId) {
    if (RunLibraryDialog(dialog, "PhoneBookDlg", "fnPhoneBookDlg", personId) != IDOK) {
        return;
    }
    ReloadDestinationList(DestinationList(dialog));
    SelectNewEntry(dialog);
    // The editor may have made another phonebook current.
    RefreshPhoneBookKind(dialog);
    EnableWindow(GetDlgItem(dialog, IDC_ADD), Shared.CanEditPhoneBook != 0);
}

} // namespace

void OnRecipientTyped(HWND dialog) {
    Shared.ManualEntry = 1;
    if (SelectedCount(dialog) == 1) {
        SetEditButtonMode(GetDlgItem(dialog, IDC_EDIT), TRUE);
    }
}

void OnDestinationSelectionChange(HWND dialog) {
    HWND list = DestinationList(dialog);
    const LRESULT selected = SelectedCount(dialog);
    const INT first = FirstSelectedIndex(list);
    if (selected == 1 && first == Shared.ShownEntryIndex) {
        // The shown entry clicked again: it is put away.
        SendMessage(list, LB_SETSEL, FALSE, MAKELONG(static_cast<WORD>(first), 0));
        Shared.ShownEntryIndex = -1;
        ClearRecipientFields(dialog);
    } else if (selected > 0) {
        Shared.ShownEntryIndex = first;
        WORD id = 0;
        PersonRecord person;
        if (PersonEntryAt(list, first, id)) {
            if (ReadPersonById(id, person)) {
                ShowRecipientFields(dialog, &person);
            } else {
                // The entry stays selected but is not shown: nothing of the
                // entry shown before stays where Update would write it over
                // this person.
                Shared.ShownEntryIndex = -1;
                ClearRecipientFields(dialog);
            }
        }
    }
    BackToEditMode(dialog);
}

void OnEditOrUpdate(HWND dialog) {
    HWND list = DestinationList(dialog);
    const INT first = FirstSelectedIndex(list);
    Shared.ShownEntryIndex = first;
    WORD id = 0;
    const bool isPerson = PersonEntryAt(list, first, id);
    // Typing over an entry changes the phonebook only where the user may
    // change it; elsewhere Edit opens the editor as with nothing typed.
    if (Shared.ManualEntry != 0 && isPerson && Shared.CanEditPhoneBook != 0) {
        if (!FieldsKeepInOem(dialog, {IDC_LAST_NAME, IDC_FIRST_NAME, IDC_COMPANY, IDC_BILLING})) {
            // The fields stay as typed, to be mended and updated again.
            return;
        }
        UpdatePersonInPlace(dialog, first, id);
    } else {
        OpenPhoneBookEditor(dialog, isPerson ? id : 0);
    }
    BackToEditMode(dialog);
}

void OnAddEntry(HWND dialog) {
    if (RunLibraryDialog(dialog, "AddDlg", "fnAddDlg") == IDOK) {
        SelectNewEntry(dialog);
    }
}

void OnGroups(HWND dialog) {
    char question[QuestionSize] = "";
    char caption[CaptionSize] = "";
    LoadString(Shared.LibraryInstance, IDS_CREATE_GROUP_QUESTION, question, sizeof question);
    LoadString(Shared.LibraryInstance, IDS_NEW_GROUP_CAPTION, caption, sizeof caption);
    // A user who may not change the system phonebook makes no group of
    // its entries.
    const bool mayNotEdit = CheckSystemPhoneBookAccess(dialog) && Shared.CanEditPhoneBook == 0;
    const LRESULT selected = mayNotEdit ? 0 : SelectedCount(dialog);
    if (selected > 0 &&
        MessageBox(dialog, question, caption, MB_YESNO | MB_ICONQUESTION) == IDYES &&
        RunLibraryDialog(dialog, "NewGroupDlg", "fnNewGroupDlg") == IDOK) {
        ReloadDestinationList(DestinationList(dialog));
        return;
    }
    if (RunLibraryDialog(dialog, "GroupDlg", "fnGroupDlg") == IDOK) {
        ReloadDestinationList(DestinationList(dialog));
        SelectNewEntry(dialog);
    }
}
