// The Preferences dialog's list of fax queues; see fax_queue_list.h.
#include "dialogs/preferences/fax_queue_list.h"

#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

// A scan ends at the first request that fails: past the last queue, or a
// server that does not answer.
void AddQueuesOf(HWND comboBox, LPCSTR server) {
    DWORD lastId = NwScanFromStart;
    char queue[NwObjectNameSize];
    while (NwScanObjects(&lastId, NwPrintQueueType, "*", queue) == 0) {
        wsprintf(Shared.ScratchText, "%s/%s", server, queue);
        SendMessage(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Shared.ScratchText));
    }
}

} // namespace

void FillFaxQueueList(HWND comboBox) {
    LPCSTR servers = NwServerNameTable();
    if (servers == nullptr) {
        return;
    }
    for (WORD slot = 0; slot < ServerTableEntries; ++slot) {
        LPCSTR server = servers + slot * ServerNameSize;
        if (server[0] == '\0') {
            continue;
        }
        NwSetPreferredServer(static_cast<WORD>(slot + 1));
        AddQueuesOf(comboBox, server);
    }
}

void SelectFaxQueue(HWND comboBox, LPCSTR queue) {
    const LRESULT count = SendMessage(comboBox, CB_GETCOUNT, 0, 0);
    char text[ScratchTextSize];
    for (LRESULT i = 0; i < count; ++i) {
        SendMessage(comboBox, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        if (lstrcmpi(text, queue) == 0) {
            SendMessage(comboBox, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
    }
}
