// The steps that the job entry points share: creating EmbedBuffer when it
// is absent, and recording and comparing the job name. JobName always holds
// at most JobNameSize - 1 characters and its NUL; a longer name is cut, and
// compared as cut, so the same long name at launch and dispatch is one job.
#include "handoff/job_buffers.h"

#include <cstring>

#include "handoff/global_block.h"
#include "handoff/shared_state.h"

bool EnsureEmbedBuffer() {
    if (Shared.EmbedBuffer == nullptr) {
        Shared.EmbedBuffer = static_cast<char*>(AllocateBlock(SharedBlockFlags, EmbedBufferSize));
    }
    return Shared.EmbedBuffer != nullptr;
}

void RecordJobName(LPCSTR jobName) {
    if (jobName == nullptr) {
        jobName = "";
    }
    std::size_t length = strnlen(jobName, JobNameSize - 1);
    std::memcpy(Shared.JobName, jobName, length);
    Shared.JobName[length] = '\0';
}

bool IsRecordedJobName(LPCSTR jobName) {
    if (jobName == nullptr) {
        jobName = "";
    }
    std::size_t length = strnlen(jobName, JobNameSize - 1);
    return length == std::strlen(Shared.JobName) &&
           std::memcmp(jobName, Shared.JobName, length) == 0;
}
