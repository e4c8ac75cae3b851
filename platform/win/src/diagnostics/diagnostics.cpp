// The one sink of the platform's diagnostics; see platform/diagnostics.h.
#include "platform/diagnostics.h"

#include <utility>

namespace platform {
namespace {

DiagnosticSink& installedSink() {
    static DiagnosticSink sink;
    return sink;
}

} // namespace

DiagnosticSink setDiagnosticSink(DiagnosticSink sink) {
    return std::exchange(installedSink(), std::move(sink));
}

void reportDiagnostic(const std::string& message) {
    if (installedSink()) {
        installedSink()(message);
    }
}

} // namespace platform
