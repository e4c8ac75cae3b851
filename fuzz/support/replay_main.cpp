// Feeds seed inputs to a fuzz target without libFuzzer, so that every
// build runs each target on its corpus as a test. Each argument is an input
// file or a folder whose files are fed in the order of their names; each
// input goes once through LLVMFuzzerTestOneInput, all in this one process
// and in a buffer of exactly its size, as libFuzzer feeds them. A target
// reports a broken invariant by aborting. Exit status 1 when an input
// cannot be read or a folder holds none (a corpus that went missing must
// not pass as one that passed), 2 without arguments.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// The files an argument names, in the order they are fed; none when it is
// neither a file nor a folder that holds files.
std::vector<fs::path> inputsOf(const fs::path& argument) {
    std::error_code error;
    if (!fs::is_directory(argument, error)) {
        return fs::is_regular_file(argument, error) ? std::vector<fs::path>{argument}
                                                    : std::vector<fs::path>{};
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(argument, error)) {
        if (entry.is_regular_file(error)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// An input in a buffer of exactly its size, so that a read past its end is
// caught under AddressSanitizer.
struct Input {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

std::optional<Input> readInput(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        return std::nullopt;
    }
    Input input{std::make_unique<std::uint8_t[]>(size), static_cast<std::size_t>(size)};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(input.data.get()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return input;
}

bool replay(const fs::path& file) {
    const std::optional<Input> input = readInput(file);
    if (!input) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", file.c_str(), input->size);
    std::fflush(stdout); // named before the target runs, should it abort
    LLVMFuzzerTestOneInput(input->data.get(), input->size);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s INPUT_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::vector<fs::path> inputs = inputsOf(argv[i]);
        if (inputs.empty()) {
            std::fprintf(stderr, "no input in %s\n", argv[i]);
            return 1;
        }
        for (const fs::path& input : inputs) {
            if (!replay(input)) {
                return 1;
            }
        }
    }
    return 0;
}
