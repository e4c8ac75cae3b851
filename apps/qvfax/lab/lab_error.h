// What went wrong in a lab, in words for its user: every part of the lab
// throws this, and the lab's command shows it as it is.
#pragma once

#include <stdexcept>

namespace qvfax::lab {

class LabError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace qvfax::lab
