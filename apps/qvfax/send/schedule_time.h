// The sending time of `send --at`, as a user types it, in the form the
// schedule dialog writes and the fax server reads: "MM/DD/YY HH:MM" with
// the year minus 1900 (so 2026 is "126").
//
// Typed forms, as at(1) and fax clients take them (without regard to case):
//   now, now + N UNIT   at once, or later: UNIT minute(s), min, hour(s), h,
//                       day(s), d, week(s)
//   TIME [DAY], DAY TIME
//     TIME  HH:MM (24 hours), H[:MM]am or H[:MM]pm (also "9 am"), noon,
//           midnight
//     DAY   today, tomorrow, a weekday (friday, fri), MONTH D [YYYY] or
//           D MONTH [YYYY] (Dec 24 2026, 24 December), YYYY-MM-DD
//   YYYY-MM-DDTHH:MM
// A time without a day is today, or tomorrow once it has passed; a weekday
// is the next one on which the time is still to come; a month and day
// without a year are the next such day.
#pragma once

#include <ctime>
#include <string>

namespace qvfax {

// The typed forms, for help and messages.
inline constexpr const char* ScheduleForms =
    "HH:MM, 9am, 5:30pm, noon, each with a day before or after it (today, tomorrow, friday, "
    "Dec 24 [2026], 24 Dec [2026], YYYY-MM-DD), YYYY-MM-DDTHH:MM, now, now + N UNIT "
    "(minutes, hours, days, weeks; also min, h, d and the singular)";

// Throws UsageError for a text of no known form, a date or time that does
// not exist, or a moment before `now`.
std::string scheduleText(const std::string& typed, std::time_t now);

} // namespace qvfax
