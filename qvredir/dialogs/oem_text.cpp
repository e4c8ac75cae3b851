// Text the OEM character set must keep; see oem_text.h.
#include "dialogs/oem_text.h"

#include "handoff/shared_state.h"
#include "qvredir/string_ids.h"
#include "win/kernel.h"
#include "win/keyboard.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// The longest text a dialog hands on whole: the cover text.
constexpr INT FieldTextSize = CoverTextBufferSize;
constexpr INT MessageSize = 192;

void TellCharacterNotKept(HWND dialog, char character) {
    char format[MessageSize] = "";
    LoadString(Shared.LibraryInstance, IDS_CHARACTER_NOT_KEPT, format, sizeof format);
    const char shown[] = {character, '\0'};
    char message[MessageSize];
    wsprintf(message, format, shown);
    MessageBox(dialog, message, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

LPCSTR FirstCharacterOemLacks(LPCSTR ansi) {
    for (LPCSTR c = ansi; *c != '\0'; ++c) {
        char oem;
        char back;
        AnsiToOemBuff(c, &oem, 1);
        OemToAnsiBuff(&oem, &back, 1);
        if (back != *c) {
            return c;
        }
    }
    return nullptr;
}

BOOL FieldsKeepInOem(HWND dialog, std::initializer_list<INT> controls) {
    for (INT id : controls) {
        char text[FieldTextSize] = "";
        GetDlgItemText(dialog, id, text, sizeof text);
        const LPCSTR lacking = FirstCharacterOemLacks(text);
        if (lacking != nullptr) {
            TellCharacterNotKept(dialog, *lacking);
            SetFocus(GetDlgItem(dialog, id));
            return FALSE;
        }
    }
    return TRUE;
}
