// The sending time of `send --at`, as a user types it, in the form the
// schedule dialog writes and the fax server reads: "MM/DD/YY HH:MM" with
// the year minus 1900 (so 2026 is "126").
//
// Typed forms:
//   HH:MM               today, or tomorrow when that time has passed
//   YYYY-MM-DD HH:MM    that day (also with "T" between date and time)
//   now                 at once
//   now + N UNIT        UNIT: minute(s), min, hour(s), h, day(s), d, week(s)
#pragma once

#include <ctime>
#include <string>

namespace qvfax {

// The typed forms, for help and messages.
inline constexpr const char* ScheduleForms =
    "HH:MM, YYYY-MM-DD HH:MM (or YYYY-MM-DDTHH:MM), now, now + N UNIT "
    "(minutes, hours, days, weeks; also min, h, d and the singular)";

// Throws UsageError for a text of no known form, a date or time that does
// not exist, or a moment before `now`.
std::string scheduleText(const std::string& typed, std::time_t now);

} // namespace qvfax
