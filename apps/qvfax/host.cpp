#include "host.h"

#include "platform/session.h"
#include "win/kernel.h"

namespace qvfax {

void Host::ensureSession() {
    if (session_) {
        return;
    }
    std::string error;
    const std::filesystem::path home = platform::defaultHome(requestedHome);
    if (!platform::startSession(home, error)) {
        throw UserError("cannot use the workstation home " + home.string() + ": " + error);
    }
    session_ = true;
}

HINSTANCE Host::library() {
    ensureSession();
    if (library_ == 0) {
        HINSTANCE loaded = LoadLibrary("QVREDIR");
        if (loaded < 32) {
            throw UserError("cannot load the library QVREDIR (libqvredir.so)");
        }
        library_ = loaded;
    }
    return library_;
}

FARPROC Host::libraryProc(const char* name) {
    FARPROC procedure = GetProcAddress(library(), name);
    if (procedure == nullptr) {
        throw UserError(std::string("the library has no entry point ") + name);
    }
    return procedure;
}

Host::~Host() {
    if (library_ != 0) {
        FreeLibrary(library_);
    }
    if (session_) {
        platform::endSession();
    }
}

} // namespace qvfax
