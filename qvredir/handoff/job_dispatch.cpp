// FAXDISPATCH: the driver writes the job. Everything waiting goes into the
// job in this order: the text of EmbedBuffer in one piece, the phonebook
// recipients of DestinationList, the poked records; then all is released.
#include <cstring>

#include "handoff/embed_commands.h"
#include "handoff/expand_destinations.h"
#include "handoff/global_block.h"
#include "handoff/job_buffers.h"
#include "handoff/shared_state.h"
#include "qvredir/qvredir.h"
#include "win/strings.h"
#include "win/user.h"

namespace {

WORD ChooseSpoolTarget(LPCSTR callerName, LPVOID device) {
    if (callerName == nullptr || device == nullptr ||
        lstrcmpi(callerName, PostScriptDriverName) != 0) {
        return SpoolThroughUnidrv;
    }
    WORD job;
    std::memcpy(&job, static_cast<const BYTE*>(device) + PostScriptJobHandleOffset, sizeof job);
    return job;
}

void WritePokedDestinations() {
    const LocalArea localArea = ReadLocalArea();
    for (INT i = 0; i < Shared.PokedCount; ++i) {
        EmitPersonDestination(&Shared.PokedDestinations[i], localArea);
    }
    Shared.PokedCount = 0;
    ReleaseBlock(Shared.PokedDestinations);
}

} // namespace

INT FAXDISPATCH(LPCSTR callerName, LPVOID device, LPCSTR jobName, WORD) {
    Shared.JobDevice = device;
    if (!IsRecordedJobName(jobName)) {
        MessageBeep(0);
    }
    RecordJobName(jobName);
    Shared.SpoolTarget = ChooseSpoolTarget(callerName, device);

    if (Shared.EmbedBuffer != nullptr) {
        WriteJobBytes(Shared.EmbedBuffer, static_cast<WORD>(std::strlen(Shared.EmbedBuffer)));
        Shared.EmbedBuffer[0] = '\0';
    } else if (!EnsureEmbedBuffer()) {
        return 1;
    }

    WriteDestinationList();
    if (Shared.PokedDestinations != nullptr) {
        WritePokedDestinations();
    }
    ReleaseBlock(Shared.EmbedBuffer);
    return 1;
}
