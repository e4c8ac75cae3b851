// Prints a decoded job for people (one line an item) or as JSON. Names and
// texts of the job are in the OEM code page and shown in UTF-8.
#pragma once

#include <ostream>

#include "job_decoder.h"

namespace qvfax {

void printJob(const DecodedJob& job, std::ostream& out);
void printJobJson(const DecodedJob& job, std::ostream& out);

} // namespace qvfax
