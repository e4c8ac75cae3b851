// The two reports of a decoded job: one line per item for people, or one
// JSON document. Texts are shown in UTF-8, JSON-quoted in the lines, so a
// control character or a quote in a job never breaks the report's layout.
#include "qvfax/job/job_report.h"

#include <nlohmann/json.hpp>

#include "qvfax/host/text_conversion.h"

namespace qvfax {

namespace {

// The conversion comes first because dump throws on text that is not valid UTF-8. It then adds the
// quotes and escapes, so A"B becomes "A\"B".
std::string quoted(const std::string& oemText) {
    return nlohmann::json(oemToUtf8(oemText)).dump();
}

} // namespace

// A null name or billing code means that the job had no such command, while "" means a command
// with an empty argument. The dial string has no such flag, so "" stands for both cases.
nlohmann::json recipientJson(const JobRecipient& recipient) {
    return {{"name", recipient.hasName ? nlohmann::json(oemToUtf8(recipient.name))
                                       : nlohmann::json(nullptr)},
            {"billing", recipient.hasBillingCode ? nlohmann::json(oemToUtf8(recipient.billingCode))
                                                 : nlohmann::json(nullptr)},
            {"dial", oemToUtf8(recipient.dialString)},
            {"ended", recipient.ended}};
}

std::string recipientsText(const DecodedJob& job) {
    std::string text;
    for (const JobItem& item : job.items) {
        if (item.kind != JobItem::Kind::Recipient) {
            continue;
        }
        // An empty text marks the first recipient. This holds because every recipient adds
        // something, an empty dial string its two quotes.
        text += text.empty() ? "" : ", ";
        if (item.recipient.hasName) {
            text += quoted(item.recipient.name) + " ";
        }
        const std::string& dial = item.recipient.dialString;
        // A dial string made only of these characters is shown bare, as 5551234 is; any other,
        // such as 555;1, is quoted. An empty one is quoted too, so that it remains visible.
        const bool plain = !dial.empty() &&
                           dial.find_first_not_of("0123456789+-()/.,*# pPwW") == std::string::npos;
        text += plain ? dial : quoted(dial);
    }
    return text.empty() ? "(nobody)" : text;
}

std::vector<std::string> senders(const DecodedJob& job) {
    std::vector<std::string> names;
    for (const JobItem& item : job.items) {
        if (item.kind == JobItem::Kind::Sender) {
            names.push_back(oemToUtf8(item.text));
        }
    }
    return names;
}

void printJob(const DecodedJob& job, std::ostream& out) {
    for (const JobItem& item : job.items) {
        out << itemKindName(item.kind);
        if (item.kind == JobItem::Kind::Recipient) {
            const JobRecipient& recipient = item.recipient;
            // Name and billing code are left out when the job did not give them, but the dial
            // string is always printed, so a missing one shows as "".
            if (recipient.hasName) {
                out << " name " << quoted(recipient.name);
            }
            if (recipient.hasBillingCode) {
                out << " billing " << quoted(recipient.billingCode);
            }
            out << " dial " << quoted(recipient.dialString);
        } else {
            out << ' ' << quoted(item.text);
        }
        out << '\n';
    }
    out << "document " << job.documentBytes << " bytes\n";
    for (const std::string& problem : job.problems) {
        out << "problem: " << problem << '\n';
    }
}

nlohmann::json jobJson(const DecodedJob& job) {
    nlohmann::json items = nlohmann::json::array();
    for (const JobItem& item : job.items) {
        nlohmann::json entry = {{"kind", itemKindName(item.kind)}, {"offset", item.offset}};
        if (item.kind == JobItem::Kind::Recipient) {
            // The recipient's keys join kind and offset on the same level, and a key of the same
            // name would overwrite the entry's own.
            entry.update(recipientJson(item.recipient));
        } else {
            entry["text"] = oemToUtf8(item.text);
        }
        items.push_back(entry);
    }
    // A list of pairs that each begin with a string becomes a JSON object, and the vector of
    // problems an array of strings.
    return {{"items", items},
            {"documentOffset", job.documentOffset},
            {"documentBytes", job.documentBytes},
            {"problems", job.problems}};
}

void printJobJson(const DecodedJob& job, std::ostream& out) {
    // Every job text was converted to UTF-8 on its way into the document, as dump requires.
    out << jobJson(job).dump(2) << '\n';
}

} // namespace qvfax
