// The messages of the phonebook editing dialogs; see dialog_messages.h.
#include "dialogs/phonebook/dialog_messages.h"

#include "handoff/shared_state.h"
#include "win/kernel.h"
#include "win/user.h"

namespace {

constexpr INT MessageSize = 128;
constexpr LPCSTR WriteFailedText = "pb write failed miserably!\r\n";
constexpr LPCSTR AllocationFailedText = "error: Mem Alloc Failed!";

} // namespace

INT ShowLibraryMessage(HWND owner, UINT id, LPCSTR caption, UINT style) {
    char message[MessageSize] = "";
    LoadString(Shared.LibraryInstance, id, message, sizeof message);
    return MessageBox(owner, message, caption, style);
}

void ReportWriteFailure(HWND dialog) {
    MessageBox(dialog, WriteFailedText, nullptr, MB_OK | MB_ICONSTOP);
}

void ReportAllocationFailure() {
    MessageBox(0, AllocationFailedText, nullptr, MB_OK | MB_ICONSTOP);
}
