// The recipients chosen in the addressing dialog; see
// collect_destinations.h. DestinationList's word 0 holds the entry count
// and, as the member capacity the dispatch starts from, the number of
// entries of the whole destination list.
#include "handoff/collect_destinations.h"

#include "dialogs/addressing/entry_fields.h"
#include "dialogs/addressing/fax_dialog_ids.h"
#include "dialogs/addressing/phonebook_access.h"
#include "dialogs/wait_cursor.h"
#include "handoff/embed_commands.h"
#include "handoff/global_block.h"
#include "handoff/shared_state.h"
#include "win/keyboard.h"
#include "win/user.h"

namespace {

// False when the list could not be allocated (the user has been told).
bool CollectSelectedEntries(HWND list, LRESULT selected) {
    const auto words = static_cast<DWORD>(selected + 1);
    Shared.DestinationList =
        static_cast<DWORD*>(AllocateBlock(SharedBlockFlags, words * sizeof(DWORD)));
    if (Shared.DestinationList == nullptr) {
        MessageBox(0, "Couldn't allocate Destination buffer!", nullptr, MB_OK | MB_ICONSTOP);
        return false;
    }
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    Shared.DestinationList[0] =
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(selected), static_cast<WORD>(count)));
    DWORD next = 1;
    for (LRESULT index = 0; index < count && next < words; ++index) {
        const auto entry = static_cast<WPARAM>(index);
        if (SendMessage(list, LB_GETSEL, entry, 0) <= 0) {
            continue;
        }
        SendMessage(list, LB_GETTEXT, entry, reinterpret_cast<LPARAM>(Shared.ScratchText));
        const auto id = static_cast<WORD>(SendMessage(list, LB_GETITEMDATA, entry, 0));
        const WORD groupMark = Shared.ScratchText[0] == '[' ? 1 : 0;
        Shared.DestinationList[next++] = static_cast<DWORD>(MAKELONG(id, groupMark));
    }
    return true;
}

void QueueTypedRecipient(HWND faxDialog, PersonRecord& typed) {
    ReadRecipientFields(faxDialog, &typed);
    if (typed.FaxNumber[0] == '\0') {
        return;
    }
    char name[EntryNameSize];
    FormatEntryName(&typed, name);
    if (name[0] != '\0') {
        AnsiToOem(name, name);
        AppendCommand(NameCommand, name);
    }
    ComposeDialString(&typed, ReadLocalArea());
    AppendCommand(DialCommand, Shared.ScratchText);
    AppendEmbed(EndOfRecipientCommand);
}

} // namespace

void CollectDestinations(HWND faxDialog) {
    const WaitCursor hourglass;
    PersonRecord typed = {};
    if (Shared.DestinationList != nullptr) {
        MessageBox(0, "Destination buffer not clear!", nullptr, MB_OK | MB_ICONSTOP);
        ReleaseBlock(Shared.DestinationList);
        return;
    }
    HWND list = GetDlgItem(faxDialog, IDC_DESTINATIONS);
    const LRESULT selected = SendMessage(list, LB_GETSELCOUNT, 0, 0);
    const bool typedOverOne = selected == 1 && Shared.ManualEntry != 0;
    if (selected > 0 && !typedOverOne && !CollectSelectedEntries(list, selected)) {
        return;
    }
    if (Shared.ManualEntry != 0) {
        QueueTypedRecipient(faxDialog, typed);
    }
}
