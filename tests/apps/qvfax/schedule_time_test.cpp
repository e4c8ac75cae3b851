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
        {"tomorrow", "not a time"},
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

} // namespace
