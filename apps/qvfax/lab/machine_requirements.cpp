// Checking the machine for a lab (see machine_requirements.h).
#include "qvfax/lab/machine_requirements.h"

#include <algorithm>
#include <unistd.h>

#include "qvfax/lab/lab_error.h"

namespace qvfax::lab {

// Gathers all that the machine lacks before it throws, so that a single LabError carries the
// missing root rights and the missing packages together. When nothing is lacking it returns
// without a word.
void requireMachine(const std::vector<RequiredFile>& files) {
    std::vector<std::string> missingPackages;
    for (const RequiredFile& file : files) {
        // With an error code, exists() answers false instead of throwing, so a path that cannot be
        // looked up counts as missing.
        std::error_code error;
        // Several files may come from one package: if all four that PrivateSpool::requirements()
        // lists are absent, hylafax-server is still named once.
        if (!std::filesystem::exists(file.path, error) &&
            std::find(missingPackages.begin(), missingPackages.end(), file.package) ==
                missingPackages.end()) {
            missingPackages.push_back(file.package);
        }
    }
    std::vector<std::string> problems;
    if (::geteuid() != 0) {
        problems.push_back("it must run as root (HylaFAX's faxq, hfaxd and faxgetty and the "
                           "lab's private mounts need root): try sudo");
    }
    if (!missingPackages.empty()) {
        std::string names;
        for (const std::string& package : missingPackages) {
            names += (names.empty() ? "" : " ") + package;
        }
        problems.push_back(std::string(missingPackages.size() == 1 ? "a Debian package is"
                                                                   : "Debian packages are") +
                           " missing: " + names + " (apt-get install " + names + ")");
    }
    if (problems.empty()) {
        return;
    }
    std::string message = "the fax lab cannot run here:";
    for (const std::string& problem : problems) {
        message += "\n  " + problem;
    }
    throw LabError(message);
}

} // namespace qvfax::lab
