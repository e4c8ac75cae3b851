// The fax server's own cost per job beside `job decode` of the same job,
// measured in the same run: a job whose cover text and sender are near
// their limits, with 100 phonebook recipients (each with a billing code)
// and a document of 1 MB of PostScript behind them. `JobDecode` reads the
// job as `job decode` does; `ServerPlan` reads it and works out the
// parameters of every recipient's HylaFAX job, as the server does before
// it submits; `Submission` hands one recipient's fax to a private HylaFAX
// server (faxq and hfaxd on a spool of their own, without modems) as the
// server does: the document stored, the job made, its parameters set, the
// job submitted. It needs root, and is left out without.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "qvfax/job/job_decoder.h"
#include "qvfax/lab/private_spool.h"
#include "qvfax/server/fax_mapping.h"
#include "qvfax/server/hfaxd_client.h"
#include "scratch_folder.h"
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

// One recipient's fax of the job to a private HylaFAX server, as the
// server submits it.
void Submission(benchmark::State& state) {
    if (::geteuid() != 0) {
        state.SkipWithError("a private HylaFAX server needs root");
        return;
    }
    const ScratchFolder folder("bench-hylafax");
    const qvfax::lab::PrivateSpool spool(folder.path());
    spool.create();
    spool.start();
    const std::string& job = bench().job;
    const qvfax::DecodedJob decoded = qvfax::decodeJob(job);
    const qvfax::server::FaxPlan plan =
        qvfax::server::planFaxes(decoded, {"FS1/FAXQ/7", "letter.ps", "claim"}, {}, 1799056800);
    const std::string document = job.substr(decoded.documentOffset);
    qvfax::server::HfaxdClient client({"127.0.0.1", std::to_string(spool.port())},
                                      std::chrono::seconds(30));
    client.login("qvfax");
    for (auto _ : state) {
        const std::string stored =
            client.storeDocument(document, qvfax::server::DocumentForm::PostScript);
        client.newJob();
        for (const qvfax::server::FaxParameter& parameter : plan.recipients[0].parameters) {
            if (parameter.token) {
                client.setToken(parameter.key, parameter.value);
            } else {
                client.setParameter(parameter.key, parameter.value);
            }
        }
        client.addDocument(stored);
        client.submit();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * document.size()));
    spool.stop();
}
BENCHMARK(Submission)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
