// Any bytes as a print job: the fax server's reader must account for
// every byte (commands, then document) and never read past the job.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qvfax/job/job_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string job(reinterpret_cast<const char*>(data), size);
    const qvfax::DecodedJob decoded = qvfax::decodeJob(job);
    if (decoded.documentOffset + decoded.documentBytes != job.size()) {
        std::abort();
    }
    for (const qvfax::JobItem& item : decoded.items) {
        if (item.offset >= decoded.documentOffset) {
            std::abort();
        }
    }
    return 0;
}
