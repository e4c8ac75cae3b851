// The DOS date and time, the environment block and the Windows directory.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/session.h"
#include "temp_workstation.h"
#include "win/kernel.h"

namespace {

class DosServicesTest : public ::testing::Test {
  protected:
    TempWorkstation workstation;
};

void expectMoment(const DOSDATE& date, const DOSTIME& time) {
    DOSDATE nowDate{};
    DOSTIME nowTime{};
    DosGetDate(&nowDate);
    DosGetTime(&nowTime);
    EXPECT_EQ(nowDate.year, date.year);
    EXPECT_EQ(nowDate.month, date.month);
    EXPECT_EQ(nowDate.day, date.day);
    EXPECT_EQ(nowDate.dayOfWeek, date.dayOfWeek);
    EXPECT_EQ(nowTime.hour, time.hour);
    EXPECT_EQ(nowTime.minute, time.minute);
    EXPECT_EQ(nowTime.second, time.second);
    EXPECT_EQ(nowTime.hundredths, time.hundredths);
}

TEST_F(DosServicesTest, AFixedClockStandsStillAcrossSessions) {
    const DOSDATE date{1994, 2, 28, 1};
    const DOSTIME time{23, 59, 58, 99};
    platform::clock::set(date, time);
    expectMoment(date, time);
    expectMoment(date, time);
    // Fixed before a session starts, the clock is what that session meets.
    platform::endSession();
    std::string error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
    expectMoment(date, time);
}

TEST_F(DosServicesTest, TheDayOfTheWeekFollowsTheDate) {
    struct Case {
        DOSDATE date;
        BYTE dayOfWeek;
    };
    const Case cases[] = {
        {{1994, 2, 28, 6}, 1}, // a Monday, whatever day was given
        {{2026, 3, 5, 0}, 4},  // a Thursday
        {{2000, 2, 29, 0}, 2}, // a leap day
        {{1980, 1, 1, 0}, 2},  // the first day DOS knows
        {{1994, 2, 30, 5}, 5}, // no calendar date: the day given is kept
    };
    for (const Case& c : cases) {
        platform::clock::set(c.date, {12, 0, 0, 0});
        DOSDATE date{};
        DosGetDate(&date);
        EXPECT_EQ(date.dayOfWeek, c.dayOfWeek)
            << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
    }
}

TEST_F(DosServicesTest, TheSystemClockGivesTheLocalDateAndTime) {
    platform::clock::set({1994, 2, 28, 1}, {1, 2, 3, 4});
    platform::clock::useSystemClock();
    const std::time_t before = std::time(nullptr);
    DOSDATE date{};
    DOSTIME time{};
    DosGetDate(&date);
    DosGetTime(&time);
    std::tm local{};
    localtime_r(&before, &local);
    // The two readings may straddle a second; compare to the minute.
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
    EXPECT_EQ(date.day, local.tm_mday);
    EXPECT_EQ(date.dayOfWeek, local.tm_wday);
    EXPECT_EQ(time.hour, local.tm_hour);
    EXPECT_LT(time.hundredths, 100);
    EXPECT_LT(time.second, 60);
}

std::vector<std::string> environmentStrings() {
    std::vector<std::string> strings;
    for (const char* entry = GetDOSEnvironment(); *entry != '\0';
         entry += strings.back().size() + 1) {
        strings.emplace_back(entry);
    }
    return strings;
}

bool contains(const std::vector<std::string>& strings, const std::string& wanted) {
    return std::find(strings.begin(), strings.end(), wanted) != strings.end();
}

TEST_F(DosServicesTest, TheEnvironmentBlockFollowsTheProcessEnvironment) {
    ::setenv("QVTEST_LOCALAREA", "030", 1);
    EXPECT_TRUE(contains(environmentStrings(), "QVTEST_LOCALAREA=030"));
    ::setenv("QVTEST_LOCALAREA", "040", 1);
    EXPECT_TRUE(contains(environmentStrings(), "QVTEST_LOCALAREA=040")) << "rebuilt at each call";
    ::unsetenv("QVTEST_LOCALAREA");
    const auto strings = environmentStrings();
    EXPECT_FALSE(std::any_of(strings.begin(), strings.end(), [](const std::string& s) {
        return s.starts_with("QVTEST_LOCALAREA=");
    }));
    std::size_t count = 0;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        ++count;
    }
    EXPECT_EQ(strings.size(), count) << "every variable, in one string each";
}

TEST_F(DosServicesTest, TheWindowsDirectoryComesFromWorkstationIni) {
    char buffer[32] = {};
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");

    char small[10];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), 11) << "the size the buffer needs";
    EXPECT_EQ(small[0], '#') << "nothing copied into a buffer too small";

    platform::endSession();
    workstation.writeFile("workstation.ini",
                          "[Drives]\nC=drive_c\n[windows]\ndirectory=C:\\WIN31\n");
    std::string error;
    ASSERT_TRUE(platform::startSession(workstation.home(), error)) << error;
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "C:\\WIN31");
}

} // namespace
