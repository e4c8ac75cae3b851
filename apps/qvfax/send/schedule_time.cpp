// The sending time of `send --at` (see schedule_time.h).
//
// The text is read as words: a time of day and at most one day, in either
// order, or the relative and ISO forms as a whole.
#include "qvfax/send/schedule_time.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "qvfax/host/host.h"

namespace qvfax {

namespace {

constexpr int DaySeconds = 24 * 60 * 60;
constexpr std::size_t YearDigits = 4;

[[noreturn]] void refuse(const std::string& typed, const std::string& why) {
    throw UsageError("--at \"" + typed + "\": " + why);
}

[[noreturn]] void refuseForm(const std::string& typed) {
    refuse(typed, std::string("not a time; the forms are ") + ScheduleForms);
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
        return DaySeconds;
    }
    return std::regex_match(unit, weeks) ? 7 * DaySeconds : 0;
}

struct Date {
    int year;
    int month; // 1 to 12
    int day;
};

struct Clock {
    int hour;
    int minute;
};

Date dateOf(std::time_t moment) {
    const std::tm local = localTime(moment);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Noon of the day `days` after the date, by the calendar (a day of a
// change to or from summer time has 23 or 25 hours).
std::tm noonAfter(const Date& date, int days) {
    std::tm noon{};
    noon.tm_year = date.year - 1900;
    noon.tm_mon = date.month - 1;
    noon.tm_mday = date.day + days;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    std::mktime(&noon);
    return noon;
}

Date dateAfter(const Date& date, int days) {
    const std::tm noon = noonAfter(date, days);
    return {noon.tm_year + 1900, noon.tm_mon + 1, noon.tm_mday};
}

// The moment of a local date and time; refused when the date or time does
// not exist (mktime would carry 31 April over into May).
std::time_t localMoment(const std::string& typed, const Date& date, const Clock& clock) {
    std::tm wanted{};
    wanted.tm_year = date.year - 1900;
    wanted.tm_mon = date.month - 1;
    wanted.tm_mday = date.day;
    wanted.tm_hour = clock.hour;
    wanted.tm_min = clock.minute;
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

bool passed(std::time_t moment, std::time_t now) {
    return moment / 60 < now / 60;
}

// The index of the word among the names, where a name may be given whole
// or by its beginning of three letters or more ("fri", "thurs", "sept").
std::optional<int> nameIndex(const std::string& word, const std::array<const char*, 12>& names,
                             std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::string name = names[i];
        if (word.size() >= 3 && name.starts_with(word)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> monthNamed(const std::string& word) {
    static const std::array<const char*, 12> months = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    const std::optional<int> index = nameIndex(word, months, months.size());
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

std::optional<int> weekdayNamed(const std::string& word) {
    static const std::array<const char*, 12> weekdays = {
        "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    return nameIndex(word, weekdays, 7);
}

std::optional<int> numberIn(const std::string& word, std::size_t digits) {
    if (word.empty() || word.size() > digits ||
        word.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(word);
}

// The words of the text in lower case, a time's "am" or "pm" (and the
// day of a month written "24th") kept with the number before it.
std::vector<std::string> wordsOf(const std::string& typed) {
    std::string lower = typed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(lower.begin(), lower.end(), ',', ' ');
    std::vector<std::string> words;
    std::istringstream stream(lower);
    for (std::string word; stream >> word;) {
        if ((word == "am" || word == "pm") && !words.empty()) {
            words.back() += word;
        } else {
            words.push_back(word);
        }
    }
    return words;
}

// A time of day, from one word.
std::optional<Clock> clockNamed(const std::string& typed, const std::string& word) {
    if (word == "noon") {
        return Clock{12, 0};
    }
    if (word == "midnight") {
        return Clock{0, 0};
    }
    static const std::regex clock(R"((\d{1,2})(?::(\d{2}))?(am|pm)?)");
    std::smatch part;
    if (!std::regex_match(word, part, clock) || (!part[2].matched && !part[3].matched)) {
        return std::nullopt;
    }
    int hour = std::stoi(part[1].str());
    const int minute = part[2].matched ? std::stoi(part[2].str()) : 0;
    if (part[3].matched) {
        if (hour < 1 || hour > 12) {
            refuse(typed, "no such date or time");
        }
        hour = hour % 12 + (part[3].str() == "pm" ? 12 : 0);
    }
    return Clock{hour, minute};
}

// A day as the words from `at` name it; `at` is moved past them. The day
// gives the first moment of that time on it that `now` has not passed.
class DayWords {
  public:
    DayWords(const std::string& typed, std::time_t now) : typed_(typed), now_(now) {}

    // Reads a day from the words at `at`; false when none stands there.
    bool read(const std::vector<std::string>& words, std::size_t& at) {
        const std::string& word = words[at];
        if (word == "today" || word == "tomorrow") {
            offset_ = word == "today" ? 0 : 1;
            strict_ = true;
            ++at;
            return true;
        }
        if (const std::optional<int> weekday = weekdayNamed(word)) {
            weekday_ = *weekday;
            ++at;
            return true;
        }
        static const std::regex iso(R"((\d{4})-(\d{2})-(\d{2}))");
        std::smatch part;
        if (std::regex_match(word, part, iso)) {
            date_ =
                Date{std::stoi(part[1].str()), std::stoi(part[2].str()), std::stoi(part[3].str())};
            dated_ = true;
            strict_ = true;
            ++at;
            return true;
        }
        return readMonthAndDay(words, at);
    }

    std::time_t moment(const Clock& clock) const {
        const Date today = dateOf(now_);
        if (dated_) {
            const std::time_t moment = localMoment(typed_, date_, clock);
            if (!passed(moment, now_)) {
                return moment;
            }
            if (strict_) {
                refuse(typed_, "that time has passed");
            }
            return localMoment(typed_, Date{date_.year + 1, date_.month, date_.day}, clock);
        }
        if (weekday_ != NoWeekday) {
            for (int days = 0;; ++days) {
                if (noonAfter(today, days).tm_wday != weekday_) {
                    continue;
                }
                const std::time_t moment = localMoment(typed_, dateAfter(today, days), clock);
                if (!passed(moment, now_)) {
                    return moment;
                }
            }
        }
        const std::time_t moment = localMoment(typed_, dateAfter(today, offset_), clock);
        if (!passed(moment, now_)) {
            return moment;
        }
        if (strict_) {
            refuse(typed_, "that time has passed");
        }
        return localMoment(typed_, dateAfter(today, 1), clock);
    }

  private:
    // MONTH D [YYYY] or D MONTH [YYYY]; without a year, the next such day.
    bool readMonthAndDay(const std::vector<std::string>& words, std::size_t& at) {
        if (at + 1 >= words.size()) {
            return false;
        }
        std::optional<int> month = monthNamed(words[at]);
        std::optional<int> day = numberIn(dayDigits(words[at + 1]), 2);
        if (!month || !day) {
            month = monthNamed(words[at + 1]);
            day = numberIn(dayDigits(words[at]), 2);
        }
        if (!month || !day) {
            return false;
        }
        at += 2;
        int year = dateOf(now_).year;
        if (at < words.size()) {
            if (const std::optional<int> given = numberIn(words[at], YearDigits);
                given && words[at].size() == YearDigits) {
                year = *given;
                strict_ = true;
                ++at;
            }
        }
        date_ = Date{year, *month, *day};
        dated_ = true;
        return true;
    }

    // "24th", "1st": the digits of the day.
    static std::string dayDigits(const std::string& word) {
        for (const char* suffix : {"st", "nd", "rd", "th"}) {
            if (word.size() > 2 && word.ends_with(suffix)) {
                return word.substr(0, word.size() - 2);
            }
        }
        return word;
    }

    const std::string& typed_;
    std::time_t now_;
    int offset_ = 0;      // today or tomorrow (0: also a time without a day)
    bool strict_ = false; // a day given as such: a time passed on it is refused
    static constexpr int NoWeekday = -1;
    int weekday_ = NoWeekday; // 0 Sunday to 6 Saturday
    bool dated_ = false;      // a date of the calendar
    Date date_{};
};

std::time_t typedMoment(const std::string& typed, std::time_t now) {
    static const std::regex relative(R"(now(?:\s*\+\s*(\d{1,6})\s*([a-z]+))?)");
    static const std::regex isoMoment(R"((\d{4}-\d{2}-\d{2})t(\d{1,2}:\d{2}))");
    std::string lower = typed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::smatch part;
    if (std::regex_match(lower, part, relative)) {
        if (!part[1].matched) {
            return now;
        }
        const int seconds = unitSeconds(part[2].str());
        if (seconds == 0) {
            refuse(typed, "the unit is minutes, hours, days or weeks");
        }
        return now + static_cast<std::time_t>(std::stoi(part[1].str())) * seconds;
    }
    if (std::regex_match(lower, part, isoMoment)) {
        lower = part[1].str() + " " + part[2].str();
    }
    const std::vector<std::string> words = wordsOf(lower);
    DayWords day(typed, now);
    std::optional<Clock> clock;
    bool dayRead = false;
    for (std::size_t at = 0; at < words.size();) {
        if (!clock) {
            if ((clock = clockNamed(typed, words[at]))) {
                ++at;
                continue;
            }
        }
        if (dayRead || !day.read(words, at)) {
            refuseForm(typed);
        }
        dayRead = true;
    }
    if (!clock) {
        if (dayRead) {
            refuse(typed, "give the time of day too (tomorrow 09:00, 9am friday)");
        }
        refuseForm(typed);
    }
    return day.moment(*clock);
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
