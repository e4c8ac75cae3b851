// The sending time of the job; see scheduled_time.h.
#include "handoff/scheduled_time.h"

void ScheduleForNow() {
    DOSDATE date;
    DOSTIME time;
    DosGetDate(&date);
    DosGetTime(&time);
    Shared.ScheduledTime = MomentOf(date, time);
}

ScheduledDateTime MomentOf(const DOSDATE& date, const DOSTIME& time) {
    return {date.year, date.month,  date.day,    date.dayOfWeek,
            time.hour, time.minute, time.second, time.hundredths};
}

DOSDATE DateOf(const ScheduledDateTime& moment) {
    return {moment.Year, moment.Month, moment.Day, moment.DayOfWeek};
}

DOSTIME TimeOf(const ScheduledDateTime& moment) {
    return {moment.Hour, moment.Minute, moment.Second, moment.Hundredths};
}
