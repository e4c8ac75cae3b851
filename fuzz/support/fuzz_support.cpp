// The shared helpers of the fuzz targets (see fuzz_support.h).
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace qvfuzz {

std::vector<std::string_view> splitAtNul(std::string_view input, std::size_t parts) {
    std::vector<std::string_view> pieces;
    while (pieces.size() + 1 < parts) {
        const std::size_t nul = input.find('\0');
        pieces.push_back(input.substr(0, nul));
        input = nul == input.npos ? std::string_view() : input.substr(nul + 1);
    }
    pieces.push_back(input);
    return pieces;
}

bool isWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const std::filesystem::path inner = path.lexically_normal();
    const std::filesystem::path outer = folder.lexically_normal();
    auto innerPart = inner.begin();
    for (auto outerPart = outer.begin(); outerPart != outer.end(); ++outerPart, ++innerPart) {
        if (outerPart->empty() && std::next(outerPart) == outer.end()) {
            return true; // a trailing separator of the folder
        }
        if (innerPart == inner.end() || *innerPart != *outerPart) {
            return false;
        }
    }
    return true;
}

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace qvfuzz
