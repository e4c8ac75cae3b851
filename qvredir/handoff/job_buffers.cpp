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
