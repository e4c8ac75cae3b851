// The Coverpage Text dialog and the window procedure of its text field;
// see cover_dialog.h.
//
// The field keeps every key (DLGC_WANTALLKEYS), so Enter starts a new line
// instead of pressing "&Ok" and Tab is typed into the text; the buttons are
// reached by mouse and by their Alt mnemonics. It refuses to have its
// selection set by message, so the dialog manager does not select the
// whole text when the field gets the focus.
//
// CoverTextBuffer changes only on OK, and only to a text that fits into it
// whole. Recall shows a saved text in the field without touching the
// buffer, so Cancel leaves the buffer as it was when the dialog opened,
// still in the OEM character set that the job expects.
#include "dialogs/schedule_cover/cover_dialog.h"

#include "dialogs/oem_text.h"
#include "dialogs/schedule_cover/message_files.h"
#include "dialogs/schedule_cover/schedule_dialog_ids.h"
#include "handoff/settings.h"
#include "handoff/shared_state.h"
#include "win/kernel.h"
#include "win/keyboard.h"
#include "win/strings.h"

namespace {

constexpr WPARAM CarriageReturn = 13;
constexpr WPARAM LineFeed = 10;
// Three characters less than the buffer holds: the text grows by the
// soft line breaks that OK marks in it, and OK refuses a text that then
// no longer fits.
constexpr WPARAM CoverTextLimit = 1020;
// What CoverTextBuffer holds besides its terminating zero.
constexpr LRESULT CoverTextLongest = CoverTextBufferSize - 1;
constexpr LPCSTR CoverTooLong = "The cover page text is %i character%s too long.\n"
                                "A cover page holds %i characters, and each line\n"
                                "that wraps in the field counts 3 more.\n"
                                "Shorten the text, then press Ok.";
constexpr INT CoverTooLongSize = 192;
constexpr DWORD CoverPageHelpContext = 263;

// The dialog's own state while it is open.
WNDPROC SavedEditProcedure;
INT RecallCount;

void OpenCover(HWND dialog) {
    RecallCount = 0;
    Shared.AutoSaveCounter = static_cast<INT>(ReadSettingInt(SettingAutoSave));
    SendDlgItemMessage(dialog, IDC_COVER_TEXT, EM_LIMITTEXT, CoverTextLimit, 0);
    const FARPROC procedure = GetProcAddress(Shared.LibraryInstance, "fnEditProc");
    SavedEditProcedure = reinterpret_cast<WNDPROC>(SetWindowLong(
        GetDlgItem(dialog, IDC_COVER_TEXT), GWL_WNDPROC, reinterpret_cast<LPARAM>(procedure)));
    Shared.HelpContext = CoverPageHelpContext;
}

// Whether the text as OK takes it, with a soft line break of three
// characters at each line the field wrapped, fits into CoverTextBuffer
// whole. A text within the field's limit may not: the user is told by how
// much it is too long, and the dialog stays open with the text as typed.
BOOL CoverTextFits(HWND dialog) {
    HWND field = GetDlgItem(dialog, IDC_COVER_TEXT);
    const LRESULT length = SendMessage(field, WM_GETTEXTLENGTH, 0, 0);
    if (length <= CoverTextLongest) {
        return TRUE;
    }
    char warning[CoverTooLongSize];
    const INT excess = static_cast<INT>(length - CoverTextLongest);
    wsprintf(warning, CoverTooLong, excess, excess == 1 ? "" : "s",
             static_cast<INT>(CoverTextLongest));
    MessageBox(dialog, warning, nullptr, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(field);
    return FALSE;
}

// The text as the field shows it, each wrapped line ending in a soft line
// break (CR CR LF), in the OEM character set; saved as the next message
// file while saving is on. FALSE, with nothing taken, when it does not fit
// or holds a character the OEM character set lacks.
BOOL ConfirmCover(HWND dialog) {
    SendDlgItemMessage(dialog, IDC_COVER_TEXT, EM_FMTLINES, TRUE, 0);
    if (!CoverTextFits(dialog) || !FieldsKeepInOem(dialog, {IDC_COVER_TEXT})) {
        return FALSE;
    }
    char text[CoverTextBufferSize];
    GetDlgItemText(dialog, IDC_COVER_TEXT, text, sizeof text);
    AnsiToOem(text, text);
    if (Shared.CoverTextBuffer != nullptr) {
        lstrcpy(Shared.CoverTextBuffer, text);
    }
    // Every counter but 0 saves, a negative one (only set by hand) too.
    if (Shared.AutoSaveCounter != 0) {
        // A file that cannot be written is skipped; its number is used up.
        SaveMessageFile(Shared.AutoSaveCounter, text);
        ++Shared.AutoSaveCounter;
        WriteSettingInt(SettingAutoSave, Shared.AutoSaveCounter);
    }
    return TRUE;
}

// Each Recall shows the next older saved text, from the newest down to
// message file 1.
void RecallMessage(HWND dialog) {
    const INT number = static_cast<INT>(Shared.AutoSaveCounter - RecallCount - 1);
    if (number <= 0) {
        return;
    }
    char text[MessageTextLimit + 1];
    switch (LoadMessageFile(number, text)) {
    case MessageFileRead::CannotOpen:
        MessageBox(0, "Couldn't open message file", nullptr, MB_OK | MB_ICONSTOP);
        return;
    case MessageFileRead::CannotRead:
        ++RecallCount;
        return;
    case MessageFileRead::Read:
        ++RecallCount;
        OemToAnsi(text, text);
        SetDlgItemText(dialog, IDC_COVER_TEXT, text);
        return;
    }
}

} // namespace

BOOL FNCOVERDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        OpenCover(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    switch (wParam) {
    case IDOK:
        if (ConfirmCover(dialog)) {
            EndDialog(dialog, 1);
        }
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_RECALL_MESSAGE:
        RecallMessage(dialog);
        return TRUE;
    case IDM_COVER_COPY:
        SendDlgItemMessage(dialog, IDC_COVER_TEXT, WM_COPY, 0, 0);
        return TRUE;
    case IDM_COVER_CUT:
        SendDlgItemMessage(dialog, IDC_COVER_TEXT, WM_CUT, 0, 0);
        return TRUE;
    case IDM_COVER_PASTE:
        SendDlgItemMessage(dialog, IDC_COVER_TEXT, WM_PASTE, 0, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT FNEDITPROC(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_HASSETSEL;
    case EM_SETSEL:
        return 1;
    case WM_KEYDOWN:
    case WM_CHAR:
        if (wParam == CarriageReturn) {
            wParam = LineFeed; // the multi-line field takes it as a new line
        }
        break;
    default:
        break;
    }
    return CallWindowProc(SavedEditProcedure, field, message, wParam, lParam);
}
