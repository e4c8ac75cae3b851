// The delivery step of a closed print job (see platform/spool.h): a job
// printed to a port goes to the router or the port folder, a job printed
// to a file goes to that file.
#pragma once

#include <filesystem>
#include <string>

#include "platform/spool.h"

namespace platform::spool {

// "LPT1" to "LPT3", the ports jobs can be printed to.
bool isPortName(const std::string& port);

// To the router first, else to the port folder. False when the job could
// not be stored; lastDeliveredJob is then unchanged.
bool deliver(const FinishedJob& job);
// Replaces the host file `file` by the job's bytes, atomically (a file that
// is no regular one is written into). False when it cannot be written;
// lastDeliveredJob is then unchanged.
bool deliverToFile(const FinishedJob& job, const std::filesystem::path& file);
// Forgets the last delivered job (the session ends).
void forgetDeliveries();

} // namespace platform::spool
