// A phonebook's index rebuilt from the sound records of its data file:
// the records are walked from the data file's header to the first one
// that is not whole; every live record whose fixed part agrees with its
// header and whose texts end within their fields is indexed, in file order
// (persons, then groups); a damaged live record is marked deleted, links to
// records that are not indexed, or that do not link back, are emptied, and
// the header's counts are set to what the index holds.
#pragma once

#include <string>
#include <vector>

namespace qvfax::phonebook {

struct RepairedPair {
    std::string data;  // the data file, changed only where `notes` say
    std::string index; // a new index
    std::vector<std::string> notes;
    std::size_t persons = 0;
    std::size_t groups = 0;
};

// Throws UserError when the data file is no phonebook data file at all.
RepairedPair repairPhoneBookFiles(const std::string& data);

} // namespace qvfax::phonebook
