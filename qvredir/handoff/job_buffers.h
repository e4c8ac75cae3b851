// Small steps that the job entry points share.
#pragma once

#include "win/types.h"

// Creates EmbedBuffer (shareable, moveable, zero-filled) when it is absent.
// False when it cannot be allocated.
bool EnsureEmbedBuffer();
// Copies a job name into JobName, cut to what the buffer holds.
void RecordJobName(LPCSTR jobName);
// True when the job name, cut as RecordJobName cuts it, equals JobName.
bool IsRecordedJobName(LPCSTR jobName);
