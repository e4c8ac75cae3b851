// Prints a decoded job for people (one line an item) or as JSON. Names and
// texts of the job are in the OEM code page and shown in UTF-8.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "qvfax/job/job_decoder.h"

namespace qvfax {

void printJob(const DecodedJob& job, std::ostream& out);
void printJobJson(const DecodedJob& job, std::ostream& out);
// The JSON document printJobJson prints: items, documentOffset,
// documentBytes, problems.
nlohmann::json jobJson(const DecodedJob& job);

// The recipients of a job for people: "ACME" 5551234, 49305551234 ...
// ("(nobody)" when there is none).
std::string recipientsText(const DecodedJob& job);
// The job's senders (normally one), in UTF-8.
std::vector<std::string> senders(const DecodedJob& job);
// A recipient as every JSON report shows it: name, billing, dial, ended.
nlohmann::json recipientJson(const JobRecipient& recipient);

} // namespace qvfax
