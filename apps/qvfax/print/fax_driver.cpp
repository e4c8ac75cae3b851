// The host's fax printer driver (see fax_driver.h). Both device records
// always name the open job (0 when none), so whichever one the library is
// handed leads its writes into this job; a job still open when the driver
// goes is discarded, never delivered half-written.
#include "qvfax/print/fax_driver.h"

#include <algorithm>
#include <cstring>

#include "qvfax/host/host.h"
#include "qvfax/netware/port_capture.h"
#include "qvredir/qvredir.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace qvfax {

namespace {
constexpr std::size_t WriteChunk = 16 * 1024;
} // namespace

FaxDriver::FaxDriver(DriverKind kind, std::string output)
    : kind_(kind), output_(std::move(output)) {
    std::memcpy(universalDevice_.signature, "UNID", 4);
}

FaxDriver::~FaxDriver() {
    if (job_ > 0) {
        discardJob();
    }
}

const char* FaxDriver::callerName() const {
    return kind_ == DriverKind::PostScript ? PostScriptDriverName : "QVUNIFAX";
}

LPVOID FaxDriver::device() {
    if (kind_ == DriverKind::PostScript) {
        return postScriptDevice_.data();
    }
    return &universalDevice_;
}

void FaxDriver::setJob(HPJOB job) {
    job_ = job;
    std::memcpy(postScriptDevice_.data() + PostScriptJobHandleOffset, &job, sizeof job);
    universalDevice_.job = job;
}

void FaxDriver::openJob(const std::string& jobName) {
    HPJOB job = OpenJob(output_.c_str(), jobName.c_str(), 0);
    if (job <= 0) {
        throw UserError("cannot open a print job on " + output_);
    }
    setJob(job);
}

void FaxDriver::writeDocument(const std::string& bytes) {
    auto unidrvWrite = reinterpret_cast<UnidrvWriteProc>(
        GetProcAddress(GetModuleHandle("UNIDRV"), MAKEINTRESOURCE(UNIDRV_WRITE_ORDINAL)));
    if (kind_ == DriverKind::Universal && unidrvWrite == nullptr) {
        throw UserError("the Universal Printer Driver module is not loaded");
    }
    for (std::size_t at = 0; at < bytes.size(); at += WriteChunk) {
        const std::size_t count = std::min(WriteChunk, bytes.size() - at);
        const INT written =
            kind_ == DriverKind::PostScript
                ? WriteSpool(job_, bytes.data() + at, static_cast<INT>(count))
                : unidrvWrite(&universalDevice_, bytes.data() + at, static_cast<WORD>(count));
        if (written != static_cast<INT>(count)) {
            throw UserError("writing the document into the print job failed");
        }
    }
}

void FaxDriver::closeJob() {
    const std::size_t failuresBefore = networkFileFailures();
    const INT result = CloseJob(job_);
    setJob(0);
    if (result < 0) {
        const std::optional<std::string> failure = networkFileFailure(failuresBefore);
        throw UserError("the print job could not be delivered" + (failure ? ": " + *failure : ""));
    }
}

void FaxDriver::discardJob() {
    DeleteJob(job_, 0);
    setJob(0);
}

} // namespace qvfax
