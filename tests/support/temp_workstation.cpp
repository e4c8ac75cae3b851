// TempWorkstation: a fresh home in a scratch folder with a started session;
// everything the test changed in the process (faults, a fixed clock, the
// session) is put back when it goes.
#include "temp_workstation.h"

#include <stdexcept>

#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/session.h"

TempWorkstation::TempWorkstation() {
    std::string error;
    if (!platform::startSession(home(), error)) {
        throw std::runtime_error("cannot start the session: " + error);
    }
}

// The scratch folder goes after the session has ended.
TempWorkstation::~TempWorkstation() {
    platform::faults::clear();
    platform::clock::useSystemClock();
    platform::endSession();
}

void TempWorkstation::writeFile(const std::string& relative, const std::string& content) const {
    const auto file = path(relative);
    std::filesystem::create_directories(file.parent_path());
    writeHostFile(file, content);
}

std::string TempWorkstation::readFile(const std::string& relative) const {
    return readHostFile(path(relative));
}
