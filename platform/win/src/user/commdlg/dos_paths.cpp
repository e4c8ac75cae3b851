// DOS paths and names for the Open dialog; see dos_paths.h.
#include "dos_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/dos_namespace.h"

namespace commdlg {
namespace {

bool matchesOne(const char* pattern, const char* name) {
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        for (const char* rest = name;; ++rest) {
            if (matchesOne(pattern + 1, rest)) {
                return true;
            }
            if (*rest == '\0') {
                return false;
            }
        }
    }
    if (*name == '\0') {
        return false;
    }
    if (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                               std::tolower(static_cast<unsigned char>(*name))) {
        return false;
    }
    return matchesOne(pattern + 1, name + 1);
}

std::string joinPath(const std::string& directory, const std::string& name) {
    return directory.back() == '\\' ? directory + name : directory + "\\" + name;
}

} // namespace

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool matches(const std::string& patterns, const std::string& name) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t end = patterns.find(';', start);
        if (end == std::string::npos) {
            end = patterns.size();
        }
        const std::string one = patterns.substr(start, end - start);
        if (one == "*.*" || matchesOne(one.c_str(), name.c_str())) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

std::string resolve(const std::string& current, const std::string& typed) {
    std::string path = typed;
    if (path.size() >= 2 && path[1] == ':') {
        if (path.size() == 2) {
            path += "\\";
        } else if (path[2] != '\\') {
            path = path.substr(0, 2) + "\\" + path.substr(2);
        }
    } else if (!path.empty() && path[0] == '\\') {
        path = current.substr(0, 2) + path;
    } else {
        path = joinPath(current, path);
    }
    if (!platform::driveRoot(
            static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))))) {
        return "";
    }
    std::vector<std::string> parts;
    std::size_t start = 3;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string whole = lower(path.substr(0, 2)) + "\\";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        whole += (i > 0 ? "\\" : "") + lower(parts[i]);
    }
    return whole;
}

bool isDirectory(const std::string& dosPath) {
    const auto host = platform::hostPath(dosPath);
    std::error_code error;
    return host && std::filesystem::is_directory(*host, error);
}

bool isFile(const std::string& dosPath) {
    const auto host = platform::hostPath(dosPath);
    std::error_code error;
    return host && std::filesystem::is_regular_file(*host, error);
}

void listDirectory(const std::string& directory, std::vector<std::string>& files,
                   std::vector<std::string>& subdirectories) {
    const auto host = platform::hostPath(directory);
    if (!host) {
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*host, error)) {
        const std::string name = lower(entry.path().filename().string());
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            subdirectories.push_back(name);
        } else if (entry.is_regular_file(kindError)) {
            files.push_back(name);
        }
    }
}

} // namespace commdlg
