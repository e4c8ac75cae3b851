// The sending time of `send --at`: the forms a user types, written as the
// schedule dialog writes the time (month/day/year - 1900 hour:minute).
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "qvfax/host/host.h"
#include "qvfax/send/schedule_time.h"

namespace {

class ScheduleTime : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        savedZone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        savedZone ? setenv("TZ", savedZone->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    // 2026-12-24 10:15:30 UTC, a Thursday.
    const std::time_t now = 1798107330;
    std::optional<std::string> savedZone;
};

TEST_F(ScheduleTime, TypedFormsBecomeTheServersForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"now", "12/24/126 10:15"},
        {"now + 1 hour", "12/24/126 11:15"},
        {"now+90 minutes", "12/24/126 11:45"},
        {"now + 2 days", "12/26/126 10:15"},
        {"now + 1 week", "12/31/126 10:15"},
        {"now + 14 h", "12/25/126 00:15"},
        {"12:30", "12/24/126 12:30"},
        {"10:15", "12/24/126 10:15"},
        {"8:05", "12/25/126 08:05"}, // passed today: tomorrow
        {"2026-12-31 23:59", "12/31/126 23:59"},
        {"2027-01-01T00:00", "01/01/127 00:00"},
        {"2099-02-28 08:00", "02/28/199 08:00"},
        // As at(1) and fax clients take them.
        {"tomorrow 09:00", "12/25/126 09:00"},
        {"9am", "12/25/126 09:00"}, // passed today: tomorrow
        {"9 PM", "12/24/126 21:00"},
        {"5:30pm", "12/24/126 17:30"},
        {"12am", "12/25/126 00:00"},
        {"12pm", "12/24/126 12:00"},
        {"noon", "12/24/126 12:00"},
        {"midnight", "12/25/126 00:00"},
        {"today 23:00", "12/24/126 23:00"},
        {"17:30 friday", "12/25/126 17:30"},
        {"Friday 9am", "12/25/126 09:00"},
        {"17:30 thursday", "12/24/126 17:30"}, // today is Thursday
        {"10:00 thu", "12/31/126 10:00"},      // passed today: next week
        {"9:00 Thurs", "12/31/126 09:00"},
        {"08:00 Dec 24 2027", "12/24/127 08:00"},
        {"08:00 Dec 24", "12/24/127 08:00"}, // passed this year: next year
        {"12:00 december 24", "12/24/126 12:00"},
        {"24 Dec 2026 11:00", "12/24/126 11:00"},
        {"Jan 1st, 9am", "01/01/127 09:00"},
        {"2026-12-25 9am", "12/25/126 09:00"},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(qvfax::scheduleText(typed, now), expected) << typed;
    }
}

TEST_F(ScheduleTime, WhatIsNoTimeOrHasPassedIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"24:00", "no such date or time"},
        {"12:60", "no such date or time"},
        {"2027-02-29 08:00", "no such date or time"},
        {"2026-13-01 08:00", "no such date or time"},
        {"2026-12-24 10:14", "that time has passed"},
        {"12/24/26 08:00", "not a time"},
        {"tomorrow", "give the time of day too"},
        {"Friday", "give the time of day too"},
        {"today 09:00", "that time has passed"},
        {"08:00 Dec 24 2026", "that time has passed"},
        {"13pm", "no such date or time"},
        {"0:30am", "no such date or time"},
        {"Feb 30 08:00", "no such date or time"},
        {"9", "not a time"},
        {"9am 10am", "not a time"},
        {"tomorrow friday 9am", "not a time"},
        {"9am next week", "not a time"},
        {"now + 1 fortnight", "the unit is minutes, hours, days or weeks"},
        {"", "not a time"},
    };
    for (const auto& [typed, reason] : cases) {
        try {
            qvfax::scheduleText(typed, now);
            ADD_FAILURE() << typed << " was taken";
        } catch (const qvfax::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
        }
    }
}

// A day of the change to summer time has 23 hours: the days after a
// moment are counted by the calendar, not in steps of 24 hours.
TEST_F(ScheduleTime, DaysAreCountedByTheCalendarOverTheChangeToSummerTime) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const std::time_t saturdayNight = 1774737000; // 2026-03-28 23:30 CET, the night before
    EXPECT_EQ(qvfax::scheduleText("tomorrow 23:45", saturdayNight), "03/29/126 23:45");
    EXPECT_EQ(qvfax::scheduleText("23:45 sunday", saturdayNight), "03/29/126 23:45");
    EXPECT_EQ(qvfax::scheduleText("23:00", saturdayNight), "03/29/126 23:00");
}

} // namespace
