// `send --wait` and `print --wait` on a home whose FaxServer is not set:
// the home's fax lab sends the job, and the user learns where its pages
// arrived.
//
// The lab is started when it does not run, and stays running for the
// faxes after this one (`qvfax lab stop` stops it): starting it takes
// longer than most faxes. This process serves its own job through the
// fax server's reader. A `qvfax server` that runs beside it sends the
// job only when it took it first (the queue's claims lock holds a job for
// one server), and then this process follows it. Once every fax was sent,
// it waits until each has arrived at the lab's receiving modem.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "qvfax/host/host.h"

namespace qvfax::server {

// The job's file in its queue and its name there (SERVER/QUEUE/N).
// Progress goes to `progress`; where the received faxes are (the TIFF and
// a PNG a page) to `out`. Throws UserError when the lab cannot run here
// (the job stays queued, and the message says what sends it), when a fax
// was not sent, or when a fax sent did not arrive.
void sendThroughFaxLab(Host& host, const std::filesystem::path& jobFile, const std::string& jobName,
                       std::ostream& out, std::ostream& progress);

} // namespace qvfax::server
