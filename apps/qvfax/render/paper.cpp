// The paper sizes: their names, their sizes in points and in fax dots.
#include "paper.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qvfax::render {

Paper paperOf(PaperSize size) {
    // A4 is 210 x 297 mm, Letter 8.5 x 11 inches.
    constexpr double PointsPerMillimetre = 72 / 25.4;
    return size == PaperSize::A4 ? Paper{210 * PointsPerMillimetre, 297 * PointsPerMillimetre}
                                 : Paper{8.5 * 72, 11 * 72};
}

// Tries each known name in turn. An empty or unknown name gives nullopt, so no default paper is
// chosen here.
std::optional<PaperSize> paperSizeNamed(std::string_view name) {
    const auto is = [name](std::string_view wanted) {
        // Given both ends, std::equal also compares the lengths: "a4" matches, while "A" and "A4 "
        // do not.
        return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(),
                          [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    if (is("A4")) {
        return PaperSize::A4;
    }
    if (is("Letter")) {
        return PaperSize::Letter;
    }
    return std::nullopt;
}

std::string_view paperSizeName(PaperSize paper) {
    return paper == PaperSize::A4 ? "A4" : "Letter";
}

int faxDotsDown(const Paper& paper) {
    // Points become inches, then lines. A4 is about 841.89 points high, which gives 2291.8 and
    // rounds to 2292, where a bare cast would cut it to 2291; Letter gives 2156.
    return static_cast<int>(std::lround(paper.height / 72 * FaxDotsPerInchDown));
}

int faxPageHeight(PaperSize paper) {
    return faxDotsDown(paperOf(paper));
}

} // namespace qvfax::render
