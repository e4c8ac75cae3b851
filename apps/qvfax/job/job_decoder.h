// The fax server's reading of a print job: the commands at its start, in
// order, with the recipients gathered from their name, billing code and
// dial string commands, then the document data behind them.
//
// A command is ESC "[" and a capital letter; the argument of a command
// that takes one runs to the next ESC. End of recipient (R) takes none and
// priority (P) takes a number. The command stream ends at the first byte
// that does not begin a command; everything from there on is the document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qvfax {

struct JobRecipient {
    std::string name;
    std::string billingCode;
    std::string dialString;
    bool hasName = false;
    bool hasBillingCode = false;
    bool ended = false; // closed by an end of recipient command
};

struct JobItem {
    enum class Kind { Recipient, Sender, Schedule, CoverText, MessageCoverText, Priority };
    Kind kind;
    std::string text;       // argument as it stands in the job (OEM for names)
    JobRecipient recipient; // for Kind::Recipient
    std::size_t offset = 0; // of the item's first command
};

struct DecodedJob {
    std::vector<JobItem> items;
    std::size_t documentOffset = 0;
    std::size_t documentBytes = 0;
    // Broken or truncated commands, each with its byte offset.
    std::vector<std::string> problems;
};

DecodedJob decodeJob(const std::string& bytes);

const char* itemKindName(JobItem::Kind kind);

} // namespace qvfax
