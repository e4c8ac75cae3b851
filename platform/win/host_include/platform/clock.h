// The workstation clock behind the DOS date and time. Tests fix it.
#pragma once

#include "win/export.h"
#include "win/kernel.h"

namespace platform::clock {

// Fixes the clock at that moment until it is set again or given back to the
// system; it outlives sessions. The day of the week is that of the date.
QVWIN_EXPORT void set(const DOSDATE& date, const DOSTIME& time);
QVWIN_EXPORT void useSystemClock();

} // namespace platform::clock
