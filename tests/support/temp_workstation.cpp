// TempWorkstation: a fresh home under the temporary folder with a started
// session; everything the test changed in the process (faults, a fixed
// clock, the session) is put back when it goes.
#include "temp_workstation.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/session.h"

TempWorkstation::TempWorkstation() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qvfax-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    home_ = pattern;
    std::string error;
    if (!platform::startSession(home_, error)) {
        std::filesystem::remove_all(home_);
        throw std::runtime_error("cannot start the session: " + error);
    }
}

TempWorkstation::~TempWorkstation() {
    platform::faults::clear();
    platform::clock::useSystemClock();
    platform::endSession();
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

void TempWorkstation::writeFile(const std::string& relative, const std::string& content) const {
    const auto file = path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempWorkstation::readFile(const std::string& relative) const {
    return readHostFile(path(relative));
}

std::string readHostFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}
