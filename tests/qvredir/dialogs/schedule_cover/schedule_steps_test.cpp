// The picked date and time stepped, shown and compared, the calendar
// checked day by day against the standard library's own.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "dialogs/schedule_cover/schedule_steps.h"

namespace {

namespace chrono = std::chrono;

DOSDATE dosDate(chrono::sys_days day) {
    const chrono::year_month_day ymd{day};
    return {static_cast<WORD>(static_cast<int>(ymd.year())),
            static_cast<BYTE>(static_cast<unsigned>(ymd.month())),
            static_cast<BYTE>(static_cast<unsigned>(ymd.day())),
            static_cast<BYTE>(chrono::weekday(day).c_encoding())};
}

std::string text(const DOSDATE& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day) +
           " (" + std::to_string(d.dayOfWeek) + ")";
}

TEST(ScheduleSteps, EveryDayFrom1900To2100StepsToTheNextAndBack) {
    const chrono::sys_days first = chrono::year(1900) / chrono::January / 1;
    const chrono::sys_days last = chrono::year(2100) / chrono::December / 31;
    int leapDays = 0;
    for (chrono::sys_days day = first; day < last; day += chrono::days(1)) {
        DOSDATE stepped = dosDate(day);
        StepDateForward(&stepped);
        const DOSDATE next = dosDate(day + chrono::days(1));
        ASSERT_EQ(text(stepped), text(next)) << "up from " << text(dosDate(day));
        StepDateBack(&stepped);
        ASSERT_EQ(text(stepped), text(dosDate(day))) << "down from " << text(next);
        leapDays += next.month == 2 && next.day == 29 ? 1 : 0;
    }
    // 1900 and 2100 are not leap years, 2000 is.
    EXPECT_EQ(leapDays, 49);
}

TEST(ScheduleSteps, TheDateShowsTheYearLess1900) {
    struct Case {
        DOSDATE date;
        const char* shown;
    };
    const Case cases[] = {
        {{1994, 3, 7, 1}, "7-Mar-94"},  {{1994, 12, 31, 6}, "31-Dec-94"},
        {{1905, 6, 1, 4}, "1-Jun-05"},  {{1999, 12, 31, 5}, "31-Dec-99"},
        {{2000, 1, 1, 6}, "1-Jan-100"}, {{2024, 2, 29, 4}, "29-Feb-124"},
    };
    for (const Case& c : cases) {
        char shown[32];
        FormatPickedDate(&c.date, shown);
        EXPECT_STREQ(shown, c.shown);
    }
}

TEST(ScheduleSteps, TheTimeStepsFiveMinutesAroundTheDayOnATwelveHourDial) {
    struct Case {
        BYTE hour, minute;
        const char* shown;
        const char* up;
        const char* down;
    };
    const Case cases[] = {
        {0, 0, "12:00a", "12:05a", "11:55p"},
        {0, 5, "12:05a", "12:10a", "12:00a"},
        {11, 55, "11:55a", "12:00n", "11:50a"},
        {12, 30, "12:30n", "12:35n", "12:25n"},
        {12, 55, "12:55n", "01:00p", "12:50n"},
        {18, 45, "06:45p", "06:50p", "06:40p"},
        {23, 55, "11:55p", "12:00a", "11:50p"},
        // Off the grid until a wrap puts it on: 10:57 up is 11:00, 10:03
        // down is 09:55.
        {10, 7, "10:07a", "10:12a", "10:02a"},
        {10, 57, "10:57a", "11:00a", "10:52a"},
        {10, 3, "10:03a", "10:08a", "09:55a"},
        {23, 58, "11:58p", "12:00a", "11:53p"},
    };
    for (const Case& c : cases) {
        const DOSTIME time{c.hour, c.minute, 17, 42};
        char shown[16];
        FormatPickedTime(&time, shown);
        EXPECT_STREQ(shown, c.shown);
        DOSTIME up = time;
        StepTimeForward(&up);
        FormatPickedTime(&up, shown);
        EXPECT_STREQ(shown, c.up) << c.shown;
        DOSTIME down = time;
        StepTimeBack(&down);
        FormatPickedTime(&down, shown);
        EXPECT_STREQ(shown, c.down) << c.shown;
        EXPECT_EQ(up.second, 17);
        EXPECT_EQ(down.hundredths, 42);
    }
}

TEST(ScheduleSteps, OnlyAMomentAfterTheOtherToTheMinuteIsLater) {
    const ScheduledDateTime opened{1994, 3, 7, 1, 18, 45, 30, 50};
    struct Case {
        ScheduledDateTime picked;
        bool later;
    };
    const Case cases[] = {
        {{1994, 3, 7, 1, 18, 45, 59, 99}, false}, // the same minute
        {{1994, 3, 7, 1, 18, 50, 0, 0}, true},    {{1994, 3, 7, 1, 18, 40, 59, 99}, false},
        {{1994, 3, 8, 2, 9, 0, 0, 0}, true},  // tomorrow at an earlier hour
        {{1994, 3, 7, 1, 9, 0, 0, 0}, false}, // today at an earlier hour
        {{1994, 2, 28, 1, 23, 55, 0, 0}, false},  {{1995, 1, 1, 0, 0, 0, 0, 0}, true},
        {{1993, 12, 31, 0, 23, 55, 0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLaterMoment(c.picked, opened) != 0, c.later)
            << +c.picked.Month << "/" << +c.picked.Day << " " << +c.picked.Hour << ":"
            << +c.picked.Minute;
    }
}

} // namespace
