// The sending time of `send --at` (see schedule_time.h).
#include "qvfax/send/schedule_time.h"

#include <cstdio>
#include <regex>

#include "qvfax/host/host.h"

namespace qvfax {

namespace {

[[noreturn]] void refuse(const std::string& typed, const std::string& why) {
    throw UsageError("--at \"" + typed + "\": " + why);
}

std::tm localTime(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

int unitSeconds(const std::string& unit) {
    static const std::regex minutes("min|minutes?"), hours("h|hours?"), days("d|days?"),
        weeks("weeks?");
    if (std::regex_match(unit, minutes)) {
        return 60;
    }
    if (std::regex_match(unit, hours)) {
        return 60 * 60;
    }
    if (std::regex_match(unit, days)) {
        return 24 * 60 * 60;
    }
    return std::regex_match(unit, weeks) ? 7 * 24 * 60 * 60 : 0;
}

// The moment of a local date and time; refused when the date or time does
// not exist (mktime would carry 31 April over into May).
std::time_t localMoment(const std::string& typed, int year, int month, int day, int hour,
                        int minute) {
    std::tm wanted{};
    wanted.tm_year = year - 1900;
    wanted.tm_mon = month - 1;
    wanted.tm_mday = day;
    wanted.tm_hour = hour;
    wanted.tm_min = minute;
    wanted.tm_isdst = -1;
    std::tm normal = wanted;
    const std::time_t moment = std::mktime(&normal);
    if (moment == -1 || normal.tm_year != wanted.tm_year || normal.tm_mon != wanted.tm_mon ||
        normal.tm_mday != wanted.tm_mday || normal.tm_hour != wanted.tm_hour ||
        normal.tm_min != wanted.tm_min) {
        refuse(typed, "no such date or time");
    }
    return moment;
}

std::time_t typedMoment(const std::string& typed, std::time_t now) {
    static const std::regex clock(R"((\d{1,2}):(\d{2}))");
    static const std::regex dated(R"((\d{4})-(\d{2})-(\d{2})[ T](\d{1,2}):(\d{2}))");
    static const std::regex relative(R"(now(?:\s*\+\s*(\d{1,6})\s*([a-z]+))?)");
    std::smatch part;
    const auto number = [&part](std::size_t index) { return std::stoi(part[index].str()); };
    if (std::regex_match(typed, part, relative)) {
        if (!part[1].matched) {
            return now;
        }
        const int seconds = unitSeconds(part[2].str());
        if (seconds == 0) {
            refuse(typed, "the unit is minutes, hours, days or weeks");
        }
        return now + static_cast<std::time_t>(number(1)) * seconds;
    }
    if (std::regex_match(typed, part, clock)) {
        const std::tm today = localTime(now);
        std::time_t moment = localMoment(typed, today.tm_year + 1900, today.tm_mon + 1,
                                         today.tm_mday, number(1), number(2));
        if (moment / 60 < now / 60) {
            const std::tm tomorrow = localTime(now + 24 * 60 * 60);
            moment = localMoment(typed, tomorrow.tm_year + 1900, tomorrow.tm_mon + 1,
                                 tomorrow.tm_mday, number(1), number(2));
        }
        return moment;
    }
    if (std::regex_match(typed, part, dated)) {
        const std::time_t moment =
            localMoment(typed, number(1), number(2), number(3), number(4), number(5));
        if (moment / 60 < now / 60) {
            refuse(typed, "that time has passed");
        }
        return moment;
    }
    refuse(typed, std::string("not a time; the forms are ") + ScheduleForms);
}

} // namespace

std::string scheduleText(const std::string& typed, std::time_t now) {
    const std::tm at = localTime(typedMoment(typed, now));
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", at.tm_mon + 1, at.tm_mday,
                  at.tm_year, at.tm_hour, at.tm_min);
    return text;
}

} // namespace qvfax
