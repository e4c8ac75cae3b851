// The jobs that reached the print queues of the simulated network.
//
// Layout: queues/SERVER/QUEUE/ in the server's folder (the workstation home
// unless netware.ini gives the server a folder, which several workstations
// may share) holds, per job,
// NNNNNN.prn with exactly the bytes printed (what the fax server reads)
// and NNNNNN.inf beside it:
//   [Job]
//   Name=the document name given when the job was opened
//   User=the login name on the queue's server
//   Time=YYYY-MM-DD HH:MM:SS   when the job was closed
//   Port=LPT1
// Jobs are numbered from 000001 upwards and a number is never given twice,
// also when the workstations sharing the folder print at the same time and
// after a job has left the queue; each file appears whole (written aside,
// then linked under its number), the .inf before the .prn, and is never
// overwritten (see platform/spool.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "nwshell/shell.h"

namespace nwshell {

struct QueueJob {
    std::string server;
    std::string queue;
    unsigned long number = 0;
    std::filesystem::path file;         // the job's bytes
    std::string name, user, time, port; // empty when the metadata is missing
};

// The folder of a queue: in its server's folder, in the workstation home
// for a server that is not attached.
NWSHELL_EXPORT std::filesystem::path queueFolder(const std::string& server,
                                                 const std::string& queue);

// The jobs of a queue, by number.
NWSHELL_EXPORT std::vector<QueueJob> queueJobs(const std::string& server, const std::string& queue);

} // namespace nwshell
