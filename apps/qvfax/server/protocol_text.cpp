// Quoting of protocol strings (see protocol_text.h).
#include "qvfax/server/protocol_text.h"

namespace qvfax::server {

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte
// that starts none, which is then taken alone).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

} // namespace

std::string protocolString(std::string_view text, std::size_t maxBytes) {
    std::string quoted = "\"";
    const std::size_t room = maxBytes < 2 ? 0 : maxBytes - 2;
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        std::string piece;
        std::size_t length = std::min(sequenceLength(lead), text.size() - at);
        if (lead == '"' || lead == '\\') {
            piece = {'\\', static_cast<char>(lead)};
        } else if (isControl(lead)) {
            piece = " ";
        } else {
            piece = std::string(text.substr(at, length));
        }
        if (quoted.size() - 1 + piece.size() > room) {
            break;
        }
        quoted += piece;
        at += length;
    }
    return quoted + "\"";
}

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
