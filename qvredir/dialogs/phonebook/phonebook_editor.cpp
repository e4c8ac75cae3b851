// The phonebook editor; see phonebook_dialogs.h.
//
// The fields show the person of one list line, ShownIndex; clicking that
// line again deselects it and empties the fields, as does selecting a line
// whose person cannot be read (nothing of the person shown before may
// stay under a line where Edit would write it over the one selected). The Edit button reads
// "Up&date" once the user changes a field of the shown person, and "E&dit"
// again after each command. Every change goes to the store at once; the
// list follows only what the store accepted.
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/addressing/phonebook_browse.h"
#include "dialogs/addressing/phonebook_lists.h"
#include "dialogs/phonebook/dialog_messages.h"
#include "dialogs/phonebook/person_fields.h"
#include "dialogs/phonebook/phonebook_dialog_ids.h"
#include "dialogs/phonebook/phonebook_dialogs.h"
#include "handoff/shared_state.h"
#include "phonebook/store.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr DWORD EditorHelpTopic = 261;
constexpr INT CaptionSize = 16;

// The dialog is modal, so there is one at a time.
struct EditorState {
    INT ShownIndex;         // the list line whose person the fields show; -1: none
    BOOL EntriesChanged;    // a person was added, changed or removed
    BOOL PhoneBookSwitched; // another phonebook was opened here
};
EditorState Editor;

LRESULT SendToList(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessage(dialog, IDC_PERSON_LIST, message, wParam, lParam);
}

INT SelectedLine(HWND dialog) {
    return static_cast<INT>(SendToList(dialog, LB_GETCURSEL, 0, 0));
}

// LB_ERR for a line that is not there, which as an ID names nobody.
WORD IdOfLine(HWND dialog, INT line) {
    return static_cast<WORD>(SendToList(dialog, LB_GETITEMDATA, static_cast<WPARAM>(line), 0));
}

// The Edit button keeps its template's Alt+D in both captions: the
// addressing dialog's "&Edit" and "&Update" would share Alt+E with Remove
// and Alt+U with "Use company name in list" here, so that the key shown on
// one control pressed the other (and Remove asks nothing).
void SetEditMode(HWND dialog, BOOL update) {
    char caption[CaptionSize] = "";
    LoadString(Shared.LibraryInstance, update ? IDS_EDITOR_UPDATE_CAPTION : IDS_EDITOR_EDIT_CAPTION,
               caption, sizeof caption);
    SetDlgItemText(dialog, IDC_EDIT, caption);
}

void EnableCommand(HWND dialog, INT id, BOOL enable) {
    EnableWindow(GetDlgItem(dialog, id), enable);
}

void ClearPersonFields(HWND dialog) {
    Editor.ShownIndex = -1;
    SendToList(dialog, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EmptyPersonFields(dialog);
}

// What the current phonebook lets the user do: the system phonebook may
// be changed by FAX_ADMIN only, and neither it nor the personal one is left
// from here. The phonebook's kind.
WORD ApplyPhoneBookRights(HWND dialog) {
    if (CheckSystemPhoneBookAccess(dialog)) {
        EnableCommand(dialog, IDC_ADD, Shared.CanEditPhoneBook);
        EnableCommand(dialog, IDC_EDIT, Shared.CanEditPhoneBook);
        EnableCommand(dialog, IDC_REMOVE_PERSON, Shared.CanEditPhoneBook);
        EnableCommand(dialog, IDC_OPEN, FALSE);
        return PhoneBookSystem;
    }
    if (IsPersonalPhoneBook(dialog)) {
        EnableCommand(dialog, IDC_OPEN, FALSE);
        return PhoneBookPersonal;
    }
    return PhoneBookGeneral;
}

void SelectPerson(HWND dialog, WORD id) {
    const LRESULT count = SendToList(dialog, LB_GETCOUNT, 0, 0);
    for (LRESULT line = 0; id != 0 && line < count; ++line) {
        if (IdOfLine(dialog, static_cast<INT>(line)) == id) {
            SendToList(dialog, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
            return;
        }
    }
}

void ShowSelectedPerson(HWND dialog) {
    const INT line = SelectedLine(dialog);
    if (line == Editor.ShownIndex) {
        ClearPersonFields(dialog);
        return;
    }
    Editor.ShownIndex = line;
    PersonRecord person{};
    person.Id = IdOfLine(dialog, line);
    if (ReadPerson(Shared.CurrentPhoneBook, FALSE, &person, nullptr) != 0) {
        ClearPersonFields(dialog);
        SetEditMode(dialog, FALSE);
        return;
    }
    ShowPersonFields(dialog, &person);
    // Filling the fields raised EN_CHANGE, which asked for "&Update".
    SetEditMode(dialog, FALSE);
}

void Initialize(HWND dialog, LPARAM firstPersonId) {
    Editor.PhoneBookSwitched = FALSE;
    ApplyPhoneBookRights(dialog);
    LimitPersonFields(dialog);
    ShowPhoneBookName(dialog);
    EmptyPersonFields(dialog);
    CheckDlgButton(dialog, IDC_USE_COMPANY, 0);
    FillPersonList(GetDlgItem(dialog, IDC_PERSON_LIST), TRUE);
    Editor.ShownIndex = -1;
    SelectPerson(dialog, LOWORD(static_cast<DWORD>(firstPersonId)));
    ShowSelectedPerson(dialog);
    Shared.HelpContext = EditorHelpTopic;
    Editor.EntriesChanged = FALSE;
}

// Add writes the fields as a new person, Edit over the selected one. The
// list changes only when the store took the record.
void WriteFields(HWND dialog, BOOL asNewPerson) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    PersonRecord person{};
    const INT line = SelectedLine(dialog);
    ReadPersonFields(dialog, &person);
    if (!CheckFaxNumber(dialog, &person) || !CheckPersonFieldsKeepInOem(dialog)) {
        return;
    }
    if (!asNewPerson) {
        // Without a selected line there is nobody to change.
        if (line == LB_ERR) {
            return;
        }
        person.Id = IdOfLine(dialog, line);
    }
    if (WritePerson(Shared.CurrentPhoneBook, &person) != 0) {
        ReportWriteFailure(dialog);
        return;
    }
    FormatEntryName(&person, Shared.ScratchText);
    if (!asNewPerson) {
        SendToList(dialog, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
    }
    const LRESULT added =
        AddListEntry(GetDlgItem(dialog, IDC_PERSON_LIST), Shared.ScratchText, person.Id);
    SendToList(dialog, LB_SETCURSEL, static_cast<WPARAM>(added), 0);
    // The fields show the person just written, on the line it has now:
    // lines may have moved, and a click on another line must show that one.
    Editor.ShownIndex = static_cast<INT>(added);
    Editor.EntriesChanged = TRUE;
    SetEditMode(dialog, FALSE);
}

void RemoveSelectedPerson(HWND dialog) {
    if (!Shared.CanEditPhoneBook) {
        return;
    }
    const INT line = SelectedLine(dialog);
    if (DeletePerson(Shared.CurrentPhoneBook, IdOfLine(dialog, line)) == 0) {
        SendToList(dialog, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
        Editor.EntriesChanged = TRUE;
    }
    SetEditMode(dialog, FALSE);
    ClearPersonFields(dialog);
}

// The chosen file becomes the current phonebook; when it does not open,
// the one the dialog shows stays current (see OpenChosenPhoneBook).
void OpenOtherPhoneBook(HWND dialog) {
    if (BrowsePhoneBook(dialog) && OpenChosenPhoneBook(dialog, Shared.ScratchText)) {
        FillPersonList(GetDlgItem(dialog, IDC_PERSON_LIST), TRUE);
        ShowPhoneBookName(dialog);
        ShowPhoneBookName(GetParent(dialog));
        ClearPersonFields(dialog);
        Editor.PhoneBookSwitched = TRUE;
        Shared.PhoneBookKind = ApplyPhoneBookRights(dialog);
    }
    SetEditMode(dialog, FALSE);
}

void Finish(HWND dialog, BOOL keepSelectedName) {
    if (keepSelectedName) {
        const INT line = SelectedLine(dialog);
        Shared.NewEntryName[0] = '\0';
        Shared.NewEntryId = 0;
        if (line != LB_ERR) {
            SendToList(dialog, LB_GETTEXT, static_cast<WPARAM>(line),
                       reinterpret_cast<LPARAM>(Shared.NewEntryName));
            Shared.NewEntryId = IdOfLine(dialog, line);
        }
    }
    EndDialog(dialog, Editor.EntriesChanged || Editor.PhoneBookSwitched ? 1 : 2);
}

BOOL OnCommand(HWND dialog, INT id, WORD notification) {
    if (IsPersonField(id)) {
        if (notification == EN_CHANGE && SelectedLine(dialog) != LB_ERR) {
            SetEditMode(dialog, TRUE);
        }
        return TRUE;
    }
    switch (id) {
    case IDC_PERSON_LIST:
        if (notification == LBN_SELCHANGE) {
            ShowSelectedPerson(dialog);
        }
        return TRUE;
    case IDC_USE_COMPANY:
        SetEditMode(dialog, TRUE);
        return TRUE;
    case IDC_ADD:
        WriteFields(dialog, TRUE);
        return TRUE;
    case IDC_EDIT:
        WriteFields(dialog, FALSE);
        return TRUE;
    case IDC_REMOVE_PERSON:
        RemoveSelectedPerson(dialog);
        return TRUE;
    case IDC_OPEN:
        OpenOtherPhoneBook(dialog);
        return TRUE;
    case IDOK:
        Finish(dialog, TRUE);
        return TRUE;
    case IDCANCEL:
        Finish(dialog, FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

BOOL FNPHONEBOOKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Initialize(dialog, lParam);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(dialog, static_cast<INT>(wParam), HIWORD(static_cast<DWORD>(lParam)));
    default:
        return FALSE;
    }
}
