// FAXDLGLAUNCH: the start of a print job to the fax printer.
#include <cstring>

#include "dialogs/addressing/fax_dialog_ids.h"
#include "handoff/global_block.h"
#include "handoff/job_buffers.h"
#include "handoff/shared_state.h"
#include "netware/netware.h"
#include "qvredir/qvredir.h"
#include "win/kernel.h"
#include "win/user.h"

static_assert(sizeof(SharedState::UserName) == NwObjectNameSize);
// The addressing dialog ends with the ID of the button that ended it, and
// that is the answer; DialogBox fails with -1.
static_assert(IDOK == LaunchFax && IDCANCEL == LaunchCancelled &&
              IDC_PRINT_DOCUMENT == LaunchPrintDocument);

namespace {

bool IsSomethingRegistered() {
    return Shared.DestinationList != nullptr || Shared.EmbedBuffer != nullptr ||
           Shared.PokedCount != 0;
}

} // namespace

INT FAXDLGLAUNCH(LPCSTR, LPVOID device, LPCSTR jobName, WORD port) {
    HWND owner = GetActiveWindow();
    Shared.JobDevice = device;
    Shared.JobPort = port;
    if (IsSomethingRegistered()) {
        return LaunchFax;
    }

    FreeJobBuffers();
    if (!EnsureEmbedBuffer()) {
        return LaunchCancelled;
    }
    Shared.CoverTextBuffer =
        static_cast<char*>(AllocateBlock(SharedBlockFlags, CoverTextBufferSize));
    if (Shared.CoverTextBuffer == nullptr) {
        FreeJobBuffers();
        return LaunchCancelled;
    }
    RecordJobName(jobName);
    // The login name of the workstation's own connection; on failure
    // UserName keeps what it held.
    BYTE userId[4];
    BYTE loginTime[LoginTimeSize];
    NwConnectionInfo(0, userId, Shared.UserName, loginTime);

    auto faxDialog = reinterpret_cast<DLGPROC>(GetProcAddress(Shared.LibraryInstance, "fnFaxDlg"));
    INT result = DialogBox(Shared.LibraryInstance, "FaxDlg", owner, faxDialog);

    ReleaseBlock(Shared.CoverTextBuffer);
    if (result != LaunchFax) {
        FreeJobBuffers();
    }
    return result;
}
