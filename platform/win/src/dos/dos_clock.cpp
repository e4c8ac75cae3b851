// The DOS date and time, from the workstation clock: the system's local
// time, or the moment a test fixed with platform::clock::set. A fixed clock
// stands still until it is set again or given back to the system; it
// outlives a session, so a test can fix it before the session starts.
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace {

struct Moment {
    DOSDATE date;
    DOSTIME time;
};

std::optional<Moment> fixed;

Moment systemMoment() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return {DOSDATE{static_cast<WORD>(local.tm_year + 1900), static_cast<BYTE>(local.tm_mon + 1),
                    static_cast<BYTE>(local.tm_mday), static_cast<BYTE>(local.tm_wday)},
            DOSTIME{static_cast<BYTE>(local.tm_hour), static_cast<BYTE>(local.tm_min),
                    static_cast<BYTE>(local.tm_sec), static_cast<BYTE>(now.tv_nsec / 10000000)}};
}

Moment currentMoment() {
    return fixed ? *fixed : systemMoment();
}

} // namespace

namespace platform::clock {
void set(const DOSDATE& date, const DOSTIME& time) {
    DOSDATE fixedDate = date;
    // As DOS does when its date is set, the day of the week follows from
    // the date; a date that is no calendar date keeps the one given.
    const std::chrono::year_month_day day{
        std::chrono::year(date.year), std::chrono::month(date.month), std::chrono::day(date.day)};
    if (day.ok()) {
        fixedDate.dayOfWeek =
            static_cast<BYTE>(std::chrono::weekday(std::chrono::sys_days(day)).c_encoding());
    }
    fixed = Moment{fixedDate, time};
}
void useSystemClock() {
    fixed.reset();
}
} // namespace platform::clock

void DosGetDate(DOSDATE* date) {
    if (date != nullptr) {
        *date = currentMoment().date;
    }
}

void DosGetTime(DOSTIME* time) {
    if (time != nullptr) {
        *time = currentMoment().time;
    }
}
