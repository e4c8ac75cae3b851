// The mapping of a job's commands to HylaFAX job parameters (see
// fax_mapping.h).
#include "qvfax/server/fax_mapping.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "qvfax/host/text_conversion.h"

namespace qvfax::server {

namespace {

constexpr int HighPriority = 63;
constexpr int NormalPriority = 127;
// LASTTIME is days, hours and minutes of two digits each.
constexpr int LongestKillTimeMinutes = (99 * 24 + 23) * 60 + 59;

bool hasControlCharacter(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// What the job's commands other than recipients say, the last one of a
// kind holding (cover texts are joined, so that none is lost).
struct JobWide {
    std::optional<std::string> sender;
    std::optional<std::string> schedule;
    std::optional<std::string> cover;
    bool highPriority = false;
};

JobWide jobWide(const DecodedJob& job) {
    JobWide wide;
    for (const JobItem& item : job.items) {
        switch (item.kind) {
        case JobItem::Kind::Sender:
            wide.sender = oemToUtf8(item.text);
            break;
        case JobItem::Kind::Schedule:
            wide.schedule = item.text;
            break;
        case JobItem::Kind::CoverText:
        case JobItem::Kind::MessageCoverText: {
            const std::string text = coverComments(oemToUtf8(item.text));
            wide.cover = wide.cover && !wide.cover->empty() ? *wide.cover + "\n" + text : text;
            break;
        }
        case JobItem::Kind::Priority:
            wide.highPriority = wide.highPriority || item.text == "255";
            break;
        case JobItem::Kind::Recipient:
            break;
        }
    }
    return wide;
}

std::string killTime(int minutes) {
    const int bounded = std::clamp(minutes, 1, LongestKillTimeMinutes);
    char text[48];
    std::snprintf(text, sizeof text, "%02d%02d%02d", bounded / (24 * 60), bounded / 60 % 24,
                  bounded % 60);
    return text;
}

std::string noSpaces(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) {
            c = '_';
        }
    }
    return text;
}

} // namespace

std::string recipientTag(const QueuedJobIdentity& identity, int place) {
    return "qvfax:" + noSpaces(identity.jobName) + ":" + std::to_string(place) + ":" +
           noSpaces(identity.claim);
}

bool jobTagNames(const std::string& jobTag, const std::string& tag) {
    const std::size_t space = jobTag.find_last_of(' ');
    return (space == std::string::npos ? jobTag : jobTag.substr(space + 1)) == tag;
}

std::string sendTime(const std::string& schedule, std::time_t now) {
    static const std::regex Form(R"(\s*(\d{1,2})/(\d{1,2})/(\d{2,3}) (\d{1,2}):(\d{2})\s*)");
    std::smatch match;
    if (!std::regex_match(schedule, match, Form)) {
        return "NOW";
    }
    std::tm local{};
    local.tm_mon = std::stoi(match[1]) - 1;
    local.tm_mday = std::stoi(match[2]);
    local.tm_year = std::stoi(match[3]);
    local.tm_hour = std::stoi(match[4]);
    local.tm_min = std::stoi(match[5]);
    local.tm_isdst = -1;
    const std::tm asGiven = local;
    const std::time_t moment = std::mktime(&local);
    // A day or time that does not exist (02/30, 25:00) is unreadable, not
    // moved on to another one.
    const bool exists = moment != static_cast<std::time_t>(-1) && local.tm_mon == asGiven.tm_mon &&
                        local.tm_mday == asGiven.tm_mday && local.tm_min == asGiven.tm_min;
    if (!exists || moment <= now) {
        return "NOW";
    }
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min);
    return text;
}

std::string coverComments(const std::string& utf8CoverText) {
    std::string lines;
    for (std::size_t at = 0; at < utf8CoverText.size(); ++at) {
        const char c = utf8CoverText[at];
        if (c != '\r' && c != '\n') {
            lines += c;
            continue;
        }
        // CR CR LF (a soft break), CR LF, a lone CR or LF: one line break.
        std::size_t end = at;
        while (end + 1 < utf8CoverText.size() && utf8CoverText[end] == '\r' &&
               (utf8CoverText[end + 1] == '\r' || utf8CoverText[end + 1] == '\n')) {
            ++end;
            if (utf8CoverText[end] == '\n') {
                break;
            }
        }
        lines += '\n';
        at = end;
    }
    while (!lines.empty() && (lines.back() == '\n' || lines.back() == ' ')) {
        lines.pop_back();
    }
    return lines;
}

FaxPlan planFaxes(const DecodedJob& job, const QueuedJobIdentity& identity,
                  const FaxOptions& options, std::time_t now) {
    FaxPlan plan;
    if (!job.problems.empty()) {
        plan.failure = "the job's command stream is broken: " + job.problems.front();
        return plan;
    }
    const JobWide wide = jobWide(job);
    const std::string when = wide.schedule ? sendTime(*wide.schedule, now) : "NOW";
    int place = 0;
    for (const JobItem& item : job.items) {
        if (item.kind != JobItem::Kind::Recipient) {
            continue;
        }
        RecipientFax fax;
        fax.place = ++place;
        fax.name = oemToUtf8(item.recipient.name);
        fax.dialString = oemToUtf8(item.recipient.dialString);
        fax.billingCode = oemToUtf8(item.recipient.billingCode);
        fax.tag = recipientTag(identity, fax.place);
        if (fax.dialString.empty()) {
            fax.failure = "no fax number (the recipient's dial string is empty)";
        } else if (hasControlCharacter(item.recipient.dialString)) {
            fax.failure = "the dial string holds a control character";
        }
        std::vector<FaxParameter>& p = fax.parameters;
        if (item.recipient.hasName) {
            p.push_back({"TOUSER", fax.name});
        }
        p.push_back({"DIALSTRING", fax.dialString});
        p.push_back(
            {"USRKEY", fax.billingCode.empty() ? fax.tag : fax.billingCode + " " + fax.tag});
        if (wide.sender) {
            p.push_back({"FROMUSER", *wide.sender});
        }
        if (!identity.documentName.empty()) {
            p.push_back({"REGARDING", identity.documentName});
        }
        p.push_back({"SENDTIME", when, true});
        p.push_back({"LASTTIME", killTime(options.killTimeMinutes), true});
        p.push_back({"MAXDIALS", std::to_string(std::max(1, options.maxDials)), true});
        p.push_back({"MAXTRIES", std::to_string(std::max(1, options.maxTries)), true});
        p.push_back({"NOTIFY", "none", true});
        // Fine resolution, as the pages are drawn for (204 x 196 dpi).
        p.push_back({"VRES", "196", true});
        p.push_back({"PAGEWIDTH", std::to_string(options.pageWidthMm), true});
        p.push_back({"PAGELENGTH", std::to_string(options.pageLengthMm), true});
        p.push_back(
            {"SCHEDPRI", std::to_string(wide.highPriority ? HighPriority : NormalPriority), true});
        if (wide.cover) {
            fax.cover = CoverPage{fax.name, fax.dialString, wide.sender.value_or(""),
                                  identity.documentName, *wide.cover};
        }
        plan.recipients.push_back(std::move(fax));
    }
    if (plan.recipients.empty()) {
        plan.failure = "the job has no recipient";
    }
    return plan;
}

} // namespace qvfax::server
