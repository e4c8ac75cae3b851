// DOS paths and names for the Open dialog: file patterns ("*.PBF;*.IDX")
// matched without regard to case, typed names made whole against the
// current directory, and the listing of a directory. Paths are DOS paths of
// the platform's namespace, shown and returned in lower case; ".." never
// climbs above a drive's root.
#pragma once

#include <string>
#include <vector>

namespace commdlg {

std::string lower(std::string text);
// Whether a name matches one of the patterns separated by ";" ("*.*" also
// matches a name without a dot, as on DOS).
bool matches(const std::string& patterns, const std::string& name);
bool hasWildcard(const std::string& text);
// A typed name or path made whole against the current directory, with "."
// and ".." taken out; "" when its drive is not mapped.
std::string resolve(const std::string& current, const std::string& typed);
bool isDirectory(const std::string& dosPath);
bool isFile(const std::string& dosPath);
// The files and the subdirectories of a directory, in lower case.
void listDirectory(const std::string& directory, std::vector<std::string>& files,
                   std::vector<std::string>& subdirectories);

} // namespace commdlg
