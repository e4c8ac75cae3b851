// What a lab needs of the machine: to run as root (HylaFAX's daemons take
// the fax user's identity themselves, bind mounts need root) and the
// programs of Debian's packages. Checked before anything starts, so that
// the user learns at once everything that is missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvfax::lab {

struct RequiredFile {
    std::filesystem::path path;
    std::string package; // the Debian package that installs it
};

// Throws LabError naming each missing thing: "not root", and the missing
// packages with the command that installs them.
void requireMachine(const std::vector<RequiredFile>& files);

} // namespace qvfax::lab
