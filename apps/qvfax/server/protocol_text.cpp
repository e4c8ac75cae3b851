// Quoting of protocol strings (see protocol_text.h).
#include "qvfax/server/protocol_text.h"

#include <algorithm>

#include "qvfax/host/text_conversion.h"

namespace qvfax::server {

namespace {

// Bytes from 0x80 up pass, so the letters of UTF-8 text outside ASCII are kept.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

// Builds the string from whole pieces, a character or an escape, and stops at the first that does
// not fit. With `a"b` and maxBytes 5 there is room for 3 bytes: a takes 1, the escaped quote 2,
// and b is dropped, which leaves exactly 5 with the quotes.
std::string protocolString(std::string_view text, std::size_t maxBytes) {
    std::string quoted = "\"";
    const std::size_t room = maxBytes < 2 ? 0 : maxBytes - 2;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        std::string piece;
        std::size_t length = std::min(utf8SequenceLength(lead), text.size() - at);
        if (lead == '"' || lead == '\\') {
            piece = {'\\', static_cast<char>(lead)};
        } else if (isControl(lead)) {
            piece = " ";
        } else {
            piece = std::string(text.substr(at, length));
        }
        // The opening quote is in `quoted` but not in `room`, hence the 1 taken off.
        if (quoted.size() - 1 + piece.size() > room) {
            break;
        }
        quoted += piece;
        at += length;
    }
    return quoted + "\"";
}

// With CR LF counted, the longest line let through is 498 bytes.
bool isSafeCommandLine(std::string_view line) {
    if (line.size() + 2 > MaxCommandLine) {
        return false;
    }
    for (const char c : line) {
        if (isControl(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace qvfax::server
