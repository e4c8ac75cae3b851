// A private HylaFAX server in a folder of its own: a spool made from the
// installed one, HylaFAX's scheduler faxq and its client protocol server
// hfaxd on a free loopback port. Nothing of the machine's own HylaFAX is
// used or changed, and several private spools run side by side.
//
// The folder holds:
//   spool/   the spool: HylaFAX's programs and modem prototypes (bin/,
//            config/), a copy of the installed configuration (etc/) and
//            empty queues; the server's job files are spool/sendq/qN and
//            spool/doneq/qN
//   lock/    the lock folder of every program of the spool (UUCP locks)
//   run/     NAME.pid of each running program, hfaxd.port
//   log/     NAME.log, each program's own output
//
// The programs run in a mount namespace of the spool's, made when faxq
// starts: there the spool is bound over /var/spool/hylafax, its etc/ over
// /etc/hylafax and the lock folder over /run/lock, where HylaFAX looks for
// them. The daemons work as the fax user (uucp), who could not reach a
// folder below a private home such as /root; bound there, the spool is
// reachable wherever the folder lives. Other programs of a lab join that
// namespace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <sys/types.h>
#include <vector>

#include "qvfax/lab/hylafax_job_file.h"
#include "qvfax/lab/lab_process.h"
#include "qvfax/lab/machine_requirements.h"

namespace qvfax::lab {

class PrivateSpool {
  public:
    // Where the spool is inside its namespace.
    static constexpr const char* SpoolInNamespace = "/var/spool/hylafax";

    explicit PrivateSpool(std::filesystem::path folder);

    // The files of the machine that a private spool needs, for
    // requireMachine.
    static std::vector<RequiredFile> requirements();

    // Makes the spool from the installed one, unless the folder has one
    // already (kept, with its jobs and received faxes). Throws LabError.
    void create() const;

    // Starts faxq and then hfaxd on a free port of 127.0.0.1, and returns
    // once faxq takes requests and hfaxd listens. More folders can be
    // bound in the spool's namespace for the programs that join it. Throws
    // LabError when they do not start, having stopped what did.
    void start(const std::vector<FolderBinding>& moreBindings = {}) const;

    // Whether faxq and hfaxd run.
    bool running() const;
    // Stops hfaxd and faxq (those that run) by their records.
    void stop() const;

    // hfaxd's port; 0 when it is not running.
    std::uint16_t port() const;
    // The process whose mount namespace is the spool's (faxq); 0 when it
    // is not running.
    pid_t namespaceProcess() const;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path spoolFolder() const { return folder_ / "spool"; }
    std::filesystem::path lockFolder() const { return folder_ / "lock"; }
    std::filesystem::path recordsFolder() const { return folder_ / "run"; }
    std::filesystem::path logFolder() const { return folder_ / "log"; }

    // The job files of the server's queues: jobs queued or being sent,
    // and jobs that have ended.
    std::vector<HylafaxJobFile> queuedJobs() const;
    std::vector<HylafaxJobFile> doneJobs() const;

  private:
    std::filesystem::path folder_;
};

} // namespace qvfax::lab
