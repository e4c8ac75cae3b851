// Scratch folders and whole host files, for the tests, the benchmarks and
// the fuzz targets: the one way they make a folder of their own (new,
// empty, checked, in the temporary folder: $TMPDIR, else /tmp) and read or
// write a host file whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A new, empty folder "qvfax-NAME-XXXXXX" in the temporary folder, removed
// with everything in it when the object goes (a crashing run leaves it for
// inspection). Throws std::runtime_error when it cannot be made.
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

// The whole content of a host file, "" when it cannot be read.
std::string readHostFile(const std::filesystem::path& file);
// Replaces a host file with the bytes (its folder must exist). Throws
// std::runtime_error when it cannot be written.
void writeHostFile(const std::filesystem::path& file, std::string_view bytes);
