// The host's own modules: shared objects of the host (libqvfaxrender.so
// and the like) that each export one table of entry points, as a pointer
// to its header under a C name,
// looked for where the library's modules are (platform/modules.h), opened
// the first time the table is needed and kept for the rest of the process.
// Host and module are built together: a table holds C++ types, and an
// exception thrown in a module reaches the host's caller as it is.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>

namespace qvfax::modules {

// The start of every entry table, so that a module of another build is
// refused rather than called.
struct EntriesHeader {
    int version;      // the table's Version, changed whenever it or a type it carries changes
    std::size_t size; // sizeof the table
};

// A module of the host as it is found and named.
struct HostModule {
    const char* fileName;    // "libqvfaxrender.so"
    const char* title;       // what messages call it: "the renderer"
    const char* entriesName; // the C name of its entry table
};

// The module is missing or cannot be loaded; what() names the file and
// why. Not the fault of what it was asked to do.
class ModuleUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Opens the module and returns its entry table, checked to begin with
// {version, size}. Throws ModuleUnavailable naming the file and why when
// it is not there, does not open, or is not this build's.
const EntriesHeader& openEntries(const HostModule& module, int version, std::size_t size);

// The entry table of the module, whose first member is its `header`; the
// module is opened on the first call, by whichever thread is first. A
// failed open throws and leaves it to the next call.
template <typename Entries, const HostModule& Module> const Entries& entriesOf() {
    static_assert(std::is_standard_layout_v<Entries> && offsetof(Entries, header) == 0);
    // The header is the table's first member: the two share their address.
    static const Entries& entries =
        *reinterpret_cast<const Entries*>(&openEntries(Module, Entries::Version, sizeof(Entries)));
    return entries;
}

} // namespace qvfax::modules
