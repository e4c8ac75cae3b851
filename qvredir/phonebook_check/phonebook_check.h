// Verification of a phonebook's file pair: every invariant of the two
// files, each breach named in one line of text.
#pragma once

#include <string>
#include <vector>

namespace qvfax::phonebook {

// The breaches of the pair given as the bytes of its data and index files;
// empty when the pair is sound.
std::vector<std::string> checkPhoneBookFiles(const std::string& data, const std::string& index);

} // namespace qvfax::phonebook
