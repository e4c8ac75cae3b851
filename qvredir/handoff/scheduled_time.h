// ScheduledTime, the moment at which the fax server is to send the job, and
// the DOS date and time it is made of.
#pragma once

#include "handoff/shared_state.h"
#include "win/kernel.h"

// ScheduledTime := the date and time of the workstation clock: the job goes
// out as soon as the fax server reads it.
void ScheduleForNow();

// One moment of a date and a time of day, and its two halves.
ScheduledDateTime MomentOf(const DOSDATE& date, const DOSTIME& time);
DOSDATE DateOf(const ScheduledDateTime& moment);
DOSTIME TimeOf(const ScheduledDateTime& moment);
