// The DOS namespace (see platform/dos_namespace.h): the drive map and the
// resolution of DOS paths to host paths and back.
//
// Invariants: a mapped drive's root is absolute and lexically normal. A
// resolved host path is always its drive's root followed by names found in
// (or, for a missing last component, to be created in) the folders below
// it: ".." only ever drops a name already taken, so no DOS path reaches
// outside its drive, and a component is never a host separator, "." or "..".
// A DOS name holding a character DOS does not allow (wildcards, ":", "<",
// ">", "|", quotes, control characters) resolves to nothing.
#include "platform/dos_namespace.h"

#include <algorithm>
#include <array>
#include <vector>

#include "../profile/text_case.h"
#include "folder_names.h"
#include "kernel_parts.h"
#include "platform/host_files.h"

namespace platform {
namespace {

constexpr int DRIVES = 26;
std::array<std::optional<std::filesystem::path>, DRIVES> drives;

std::optional<int> driveIndex(char letter) {
    const char lower = asciiLower(letter);
    if (lower < 'a' || lower > 'z') {
        return std::nullopt;
    }
    return lower - 'a';
}

bool validDosName(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("*?:<>|\"/\\").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !name.empty() && name != "." && name != "..";
}

// The entry of `folder` named `name` without regard to case: the exact name
// when it exists, else the first such entry in name order.
std::optional<std::string> findEntry(const std::filesystem::path& folder, std::string_view name) {
    std::error_code failure;
    if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, failure))) {
        return std::string(name);
    }
    return kernel::findNameNoCase(folder, name);
}

// The folder of `folder` named `name` without regard to case, as findEntry
// finds it; nothing when that entry is no folder.
std::optional<std::string> findFolder(const std::filesystem::path& folder, std::string_view name) {
    std::error_code failure;
    if (std::filesystem::is_directory(folder / name, failure)) {
        return std::string(name);
    }
    const auto found = findEntry(folder, name);
    return found && std::filesystem::is_directory(folder / *found, failure) ? found : std::nullopt;
}

std::vector<std::string_view> splitDosPath(std::string_view path) {
    std::vector<std::string_view> components;
    while (!path.empty()) {
        const std::size_t separator = path.find_first_of("\\/");
        const std::string_view component = path.substr(0, separator);
        if (!component.empty()) {
            components.push_back(component);
        }
        path.remove_prefix(separator == path.npos ? path.size() : separator + 1);
    }
    return components;
}

// The folder's real path: canonical in one pass when it is there, else as
// far as it goes (weakly_canonical would look whether it is there first).
std::filesystem::path realFolder(const std::filesystem::path& folder, std::error_code& failure) {
    std::filesystem::path real = std::filesystem::canonical(folder, failure);
    return failure ? std::filesystem::weakly_canonical(folder, failure) : real;
}

bool isUnder(const std::filesystem::path& path, const std::filesystem::path& root) {
    const auto relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

namespace kernel {
void forgetDrives() {
    drives.fill(std::nullopt);
    forgetFolderNames();
}

bool writableHere(const std::filesystem::path& host) {
    const std::filesystem::path real = followLinks(host);
    std::error_code failure;
    const auto insideDrive = [&](bool holdingHost) {
        return std::ranges::any_of(drives, [&](const auto& drive) {
            return drive && isUnder(host, *drive) == holdingHost &&
                   isUnder(real, realFolder(*drive, failure));
        });
    };
    // The drives whose folders hold the path are the likely ones: first.
    return insideDrive(true) || insideDrive(false);
}
} // namespace kernel

void mapDrive(char letter, const std::filesystem::path& hostDirectory) {
    if (const auto index = driveIndex(letter)) {
        drives[*index] = std::filesystem::absolute(hostDirectory).lexically_normal();
    }
}

void unmapDrive(char letter) {
    if (const auto index = driveIndex(letter)) {
        drives[*index].reset();
    }
}

std::optional<std::filesystem::path> driveRoot(char letter) {
    const auto index = driveIndex(letter);
    return index ? drives[*index] : std::nullopt;
}

std::optional<std::filesystem::path> hostPath(const std::string& dosPath) {
    if (dosPath.empty()) {
        return std::nullopt;
    }
    std::string_view rest = dosPath;
    char drive = 'C';
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = rest[0];
        rest.remove_prefix(2);
    }
    const auto root = driveRoot(drive);
    if (!root || rest.find('\0') != rest.npos) {
        return std::nullopt;
    }
    const std::vector<std::string_view> components = splitDosPath(rest);
    std::vector<std::string> names;
    for (std::size_t index = 0; index < components.size(); ++index) {
        const std::string_view component = components[index];
        if (component == ".") {
            continue;
        }
        if (component == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
            continue;
        }
        if (!validDosName(component)) {
            return std::nullopt;
        }
        std::filesystem::path folder = *root;
        for (const std::string& name : names) {
            folder /= name;
        }
        const bool last = index + 1 == components.size();
        const auto found = last ? findEntry(folder, component) : findFolder(folder, component);
        if (!last && !found) {
            return std::nullopt;
        }
        names.push_back(found.value_or(std::string(component)));
    }
    std::filesystem::path result = *root;
    for (const std::string& name : names) {
        result /= name;
    }
    return result;
}

std::optional<std::string> dosPathFor(const std::filesystem::path& hostPath) {
    std::error_code failure;
    const std::filesystem::path wanted =
        std::filesystem::weakly_canonical(std::filesystem::absolute(hostPath), failure);
    if (failure) {
        return std::nullopt;
    }
    std::optional<int> best;
    std::filesystem::path bestRoot;
    for (int index = 0; index < DRIVES; ++index) {
        if (!drives[index]) {
            continue;
        }
        const auto root = std::filesystem::weakly_canonical(*drives[index], failure);
        if (!failure && isUnder(wanted, root) &&
            (!best || std::distance(root.begin(), root.end()) >
                          std::distance(bestRoot.begin(), bestRoot.end()))) {
            best = index;
            bestRoot = root;
        }
    }
    const bool newDrive = !best;
    for (int index = DRIVES - 1; index >= 0 && !best; --index) {
        if (!drives[index]) {
            best = index;
            bestRoot =
                std::filesystem::is_directory(wanted, failure) ? wanted : wanted.parent_path();
        }
    }
    if (!best) {
        return std::nullopt;
    }
    std::string dos = std::string(1, static_cast<char>('A' + *best)) + ":\\";
    for (const auto& component : wanted.lexically_relative(bestRoot)) {
        const std::string name = component.string();
        if (name == ".") {
            continue;
        }
        if (!validDosName(name)) {
            return std::nullopt;
        }
        dos += (dos.back() == '\\' ? "" : "\\") + name;
    }
    if (newDrive) {
        drives[*best] = bestRoot;
    }
    return dos;
}

} // namespace platform
