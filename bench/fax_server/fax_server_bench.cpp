// The fax server's own cost per job beside `job decode` of the same job,
// measured in the same run: a job whose cover text and sender are near
// their limits, with 100 phonebook recipients (each with a billing code)
// and a document of 1 MB of PostScript behind them. `JobDecode` reads the
// job as `job decode` does; `ServerPlan` reads it and works out the
// parameters of every recipient's HylaFAX job, as the server does before
// it submits (the submission itself is HylaFAX's time on the line and is
// not measured here).
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "qvfax/job/job_decoder.h"
#include "qvfax/server/fax_mapping.h"
#include "temp_workstation.h"

namespace {

constexpr int Recipients = 100;
constexpr std::size_t DocumentBytes = 1 << 20;

std::string largeJob() {
    std::string job = "\x1b[C" + std::string(900, 'c') + "\r\n\x1b[T01/05/127 09:30\x1b[S" +
                      std::string(200, 's') + "\x1b[P255";
    for (int i = 0; i < Recipients; ++i) {
        char recipient[128];
        std::snprintf(recipient, sizeof recipient,
                      "\x1b[NPerson %03d\x1b[BB-%03d\x1b[D4930555%04d\x1b[R", i, i, i);
        job += recipient;
    }
    job += "%!PS-Adobe-3.0\n";
    job += std::string(DocumentBytes - 15, '%');
    return job;
}

struct Bench {
    TempWorkstation workstation; // the code pages of the session
    std::string job = largeJob();
};

Bench& bench() {
    static Bench shared;
    return shared;
}

void JobDecode(benchmark::State& state) {
    const std::string& job = bench().job;
    for (auto _ : state) {
        benchmark::DoNotOptimize(qvfax::decodeJob(job));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * job.size()));
}
BENCHMARK(JobDecode)->Unit(benchmark::kMicrosecond);

void ServerPlan(benchmark::State& state) {
    const std::string& job = bench().job;
    const qvfax::server::QueuedJobIdentity identity{"FS1/FAXQ/7", "letter.ps", "claim"};
    for (auto _ : state) {
        const qvfax::server::FaxPlan plan =
            qvfax::server::planFaxes(qvfax::decodeJob(job), identity, {}, 1799056800);
        benchmark::DoNotOptimize(plan);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * job.size()));
}
BENCHMARK(ServerPlan)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
