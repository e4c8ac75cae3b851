// The date and the time that the Schedule Transmission dialog shows and
// steps: a day at a time through the Gregorian calendar, five minutes at a
// time around the 24-hour day; how each is shown; and whether a picked
// moment lies after another.
//
// Stepping keeps every value a real date and time of day: the day wraps
// into the next or previous month and year, the minute wraps into the
// next or previous hour and the hour around midnight without touching the
// date. A minute off the five-minute grid stays off it until it wraps, and
// then lands on the grid (10:57 up gives 11:00, 10:03 down gives 09:55).
#pragma once

#include "handoff/shared_state.h"
#include "win/kernel.h"

// Days in the month of the year; February has 29 in a leap year (divisible
// by 4, except centuries not divisible by 400).
BYTE DaysInMonth(WORD year, BYTE month);

void StepDateForward(DOSDATE* date);
void StepDateBack(DOSDATE* date);
void StepTimeForward(DOSTIME* time);
void StepTimeBack(DOSTIME* time);

// Day, month name and year less 1900, at least two digits: "7-Mar-94",
// "1-Jan-100".
void FormatPickedDate(const DOSDATE* date, LPSTR text);
// Hour on the 12-hour dial, minute, and a for the morning, n for the noon
// hour, p for the afternoon: "12:05a", "12:30n", "06:45p".
void FormatPickedTime(const DOSTIME* time, LPSTR text);

// Whether the moment lies after the other one, to the minute: year, month,
// day, hour and minute are compared in turn and the first that differs
// decides; seconds and hundredths do not count.
BOOL IsLaterMoment(const ScheduledDateTime& moment, const ScheduledDateTime& than);
