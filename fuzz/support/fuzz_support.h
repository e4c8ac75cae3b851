// What the fuzz targets share: a scratch folder per process, the cut of an
// input into the files and the script it holds, host file access, and the
// check that ends a run when an invariant is broken.
//
// Invariants: a scratch folder is new and empty when it is made and is
// removed when the process ends normally (a crashing run leaves it for
// inspection); a broken check prints what broke and aborts, so libFuzzer
// keeps the input that broke it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qvfuzz {

// A fresh folder "qvfax-fuzz-NAME-XXXXXX" in the temporary folder ($TMPDIR,
// else /tmp), removed with everything in it when the object goes away.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The input cut at its first `parts - 1` NUL bytes into `parts` pieces
// (the NULs dropped); pieces past the end of the input are empty.
std::vector<std::string_view> splitAtNul(std::string_view input, std::size_t parts);

// Replaces a host file with the bytes (its folder must exist).
void writeHostFile(const std::filesystem::path& file, std::string_view bytes);
// The whole content of a host file, "" when it cannot be read.
std::string readHostFile(const std::filesystem::path& file);

// Whether `path` is `folder` or lies below it, comparing the normalised
// paths component by component.
bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// Aborts with the message when the condition does not hold.
void require(bool holds, const char* what);

} // namespace qvfuzz
