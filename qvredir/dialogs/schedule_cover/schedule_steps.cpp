// Stepping and showing the picked date and time; see schedule_steps.h.
#include "dialogs/schedule_cover/schedule_steps.h"

#include <iterator>

#include "win/strings.h"

namespace {

constexpr BYTE MonthsInYear = 12;
constexpr BYTE DaysInWeek = 7;
constexpr INT MinuteStep = 5;
constexpr INT LastMinute = 59;
constexpr INT LastHour = 23;
constexpr INT LastGridMinute = 55;

const char* const MonthNames[MonthsInYear] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const BYTE MonthLengths[MonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(WORD year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

BYTE DaysInMonth(WORD year, BYTE month) {
    if (month == 2 && IsLeapYear(year)) {
        return 29;
    }
    return MonthLengths[month - 1];
}

void StepDateForward(DOSDATE* date) {
    date->dayOfWeek = static_cast<BYTE>((date->dayOfWeek + 1) % DaysInWeek);
    if (++date->day <= DaysInMonth(date->year, date->month)) {
        return;
    }
    date->day = 1;
    if (++date->month > MonthsInYear) {
        date->month = 1;
        ++date->year;
    }
}

void StepDateBack(DOSDATE* date) {
    date->dayOfWeek = static_cast<BYTE>((date->dayOfWeek + DaysInWeek - 1) % DaysInWeek);
    if (--date->day > 0) {
        return;
    }
    if (--date->month == 0) {
        date->month = MonthsInYear;
        --date->year;
    }
    date->day = DaysInMonth(date->year, date->month);
}

void StepTimeForward(DOSTIME* time) {
    const INT minute = static_cast<INT>(time->minute + MinuteStep);
    if (minute <= LastMinute) {
        time->minute = static_cast<BYTE>(minute);
        return;
    }
    time->minute = 0;
    time->hour = time->hour >= LastHour ? 0 : static_cast<BYTE>(time->hour + 1);
}

void StepTimeBack(DOSTIME* time) {
    const INT minute = static_cast<INT>(time->minute - MinuteStep);
    if (minute >= 0) {
        time->minute = static_cast<BYTE>(minute);
        return;
    }
    time->minute = LastGridMinute;
    time->hour = time->hour == 0 ? LastHour : static_cast<BYTE>(time->hour - 1);
}

void FormatPickedDate(const DOSDATE* date, LPSTR text) {
    wsprintf(text, "%d-%s-%02d", date->day, MonthNames[date->month - 1], date->year - 1900);
}

void FormatPickedTime(const DOSTIME* time, LPSTR text) {
    INT hour = time->hour;
    char suffix = 'a';
    if (hour == 0) {
        hour = 12;
    } else if (hour == 12) {
        suffix = 'n';
    } else if (hour > 12) {
        hour = static_cast<INT>(hour - 12);
        suffix = 'p';
    }
    wsprintf(text, "%02d:%02d%c", hour, time->minute, suffix);
}

BOOL IsLaterMoment(const ScheduledDateTime& moment, const ScheduledDateTime& than) {
    const int fields[] = {moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute};
    const int thanFields[] = {than.Year, than.Month, than.Day, than.Hour, than.Minute};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (fields[i] != thanFields[i]) {
            return fields[i] > thanFields[i] ? TRUE : FALSE;
        }
    }
    return FALSE;
}
