// Which fax server works on which job of a queue. Several servers may read
// one queue (from several machines, on a shared folder); each job must be
// sent by one of them only. A server takes a job by a POSIX record lock on
// one byte of the queue's claims.lock, at the job's number: the lock is
// taken at once or not at all, network file systems keep it, and it goes
// with the process that held it, so a job whose server was killed is free
// for the next one, which carries on from the job's status file.
//
// A process keeps one claims file open per queue for as long as it holds
// jobs of it (closing any descriptor of the file would drop every lock of
// the process on it).
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace qvfax::server {

class JobClaims {
  public:
    // Opens (or makes) the queue folder's claims file; throws
    // std::runtime_error naming it when it cannot.
    explicit JobClaims(const std::filesystem::path& queueFolder);
    ~JobClaims();
    JobClaims(const JobClaims&) = delete;
    JobClaims& operator=(const JobClaims&) = delete;

    // True when this process holds the job now (also when it did before);
    // false when another holds it.
    bool claim(unsigned long number);
    void release(unsigned long number);
    bool holds(unsigned long number) const { return held_.count(number) != 0; }

  private:
    int descriptor_ = -1;
    std::set<unsigned long> held_;
};

} // namespace qvfax::server
