// The Schedule Transmission dialog and the window procedures of its two
// fields; see schedule_dialog.h.
//
// The dialog opens on the present: the clock read into ScheduledTime is
// the reference against which OK decides, and a copy of it is what the
// fields show and step (PickedDate, PickedTime). Each field's procedure
// keeps every key for itself (DLGC_WANTALLKEYS), so the dialog manager
// neither types into it nor presses buttons for it: the field turns Enter
// and Esc into OK and Cancel and Tab into a move of the focus, and
// swallows the rest.
//
// On opening, the date field is shown first and the time field last, each
// taking the focus; the dialog then answers TRUE, so the dialog manager
// gives the focus to the first tab stop, the date field, where the user
// starts.
#include "dialogs/schedule_cover/schedule_dialog.h"

#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "dialogs/schedule_cover/schedule_steps.h"
#include "handoff/scheduled_time.h"
#include "handoff/shared_state.h"
#include "win/kernel.h"

namespace {

// What the fields show while the dialog is open.
DOSDATE PickedDate;
DOSTIME PickedTime;

// How one field steps, shows and resets its value, and the edit control's
// own procedure that it passes everything else to.
struct SteppedField {
    WNDPROC savedProcedure;
    void (*stepUp)();
    void (*stepDown)();
    void (*readClock)();
    void (*show)(HWND field);
};

void ShowPickedDate(HWND field) {
    FormatPickedDate(&PickedDate, Shared.ScratchText);
    SetWindowText(field, Shared.ScratchText);
    SetFocus(field);
}

void ShowPickedTime(HWND field) {
    FormatPickedTime(&PickedTime, Shared.ScratchText);
    SetWindowText(field, Shared.ScratchText);
    SetFocus(field);
}

SteppedField DateField{nullptr, [] { StepDateForward(&PickedDate); },
                       [] { StepDateBack(&PickedDate); }, [] { DosGetDate(&PickedDate); },
                       ShowPickedDate};
SteppedField TimeField{nullptr, [] { StepTimeForward(&PickedTime); },
                       [] { StepTimeBack(&PickedTime); }, [] { DosGetTime(&PickedTime); },
                       ShowPickedTime};

LRESULT SteppedFieldProc(const SteppedField& stepped, HWND field, UINT message, WPARAM wParam,
                         LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            SendMessage(GetParent(field), WM_COMMAND, IDOK, 0);
            return 0;
        case VK_ESCAPE:
            SendMessage(GetParent(field), WM_COMMAND, IDCANCEL, 0);
            return 0;
        case VK_UP:
            stepped.stepUp();
            stepped.show(field);
            return 0;
        case VK_DOWN:
            stepped.stepDown();
            stepped.show(field);
            return 0;
        case VK_HOME:
            stepped.readClock();
            stepped.show(field);
            break; // the field moves its caret home as well
        default:
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\t') {
            SetFocus(GetNextDlgTabItem(GetParent(field), field, GetKeyState(VK_SHIFT) < 0));
        }
        return 0;
    default:
        break;
    }
    return CallWindowProc(stepped.savedProcedure, field, message, wParam, lParam);
}

WNDPROC Subclass(HWND dialog, INT id, LPCSTR procedureName) {
    const FARPROC procedure = GetProcAddress(Shared.LibraryInstance, procedureName);
    return reinterpret_cast<WNDPROC>(
        SetWindowLong(GetDlgItem(dialog, id), GWL_WNDPROC, reinterpret_cast<LPARAM>(procedure)));
}

void OpenSchedule(HWND dialog) {
    DateField.savedProcedure = Subclass(dialog, IDC_DATE_FIELD, "fnDateProc");
    TimeField.savedProcedure = Subclass(dialog, IDC_TIME_FIELD, "fnTimeProc");
    ScheduleForNow();
    PickedDate = DateOf(Shared.ScheduledTime);
    PickedTime = TimeOf(Shared.ScheduledTime);
    ShowPickedDate(GetDlgItem(dialog, IDC_DATE_FIELD));
    ShowPickedTime(GetDlgItem(dialog, IDC_TIME_FIELD));
}

// A scroll bar's arrow steps its field as Up or Down would.
void StepFromScrollBar(HWND dialog, WPARAM code, HWND scrollBar) {
    if (code != SB_LINEUP && code != SB_LINEDOWN) {
        return;
    }
    const INT field =
        scrollBar == GetDlgItem(dialog, IDC_DATE_SCROLL) ? IDC_DATE_FIELD : IDC_TIME_FIELD;
    SendDlgItemMessage(dialog, field, WM_KEYDOWN, code == SB_LINEUP ? VK_UP : VK_DOWN, 0);
}

// Only a moment after the opening of the dialog is kept; the present
// replaces any other.
void ConfirmSchedule() {
    const ScheduledDateTime picked = MomentOf(PickedDate, PickedTime);
    if (IsLaterMoment(picked, Shared.ScheduledTime)) {
        Shared.ScheduledTime = picked;
    } else {
        ScheduleForNow();
    }
}

} // namespace

BOOL FNSCHEDULEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OpenSchedule(dialog);
        return TRUE;
    case WM_VSCROLL:
        StepFromScrollBar(dialog, wParam, HIWORD(static_cast<DWORD>(lParam)));
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            ConfirmSchedule();
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            ScheduleForNow();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT FNDATEPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    return SteppedFieldProc(DateField, field, message, wParam, lParam);
}

LRESULT FNTIMEPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    return SteppedFieldProc(TimeField, field, message, wParam, lParam);
}
