// Text going onto an hfaxd connection. The protocol is one command a line,
// ended by CR LF, and hfaxd reads a line in pieces of at most 512 bytes:
// what stands past that is read as a command of its own. Every text of a
// job comes from a workstation, so none may reach the connection as it is:
// a value is always sent as a quoted protocol string, whose quote and
// backslash are escaped, whose control characters (which the protocol
// cannot carry) become spaces, and which is cut so that its line stays
// well inside one piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qvfax::server {

// The longest command line sent, CR LF included.
constexpr std::size_t MaxCommandLine = 500;

// `text` (UTF-8) as a quoted protocol string of at most `maxBytes` bytes,
// quotes included: cut at a character's boundary, never inside an escape.
std::string protocolString(std::string_view text, std::size_t maxBytes);

// Whether `line` may be sent as it is: printable, without CR, LF or other
// control characters, and short enough (CR LF not counted).
bool isSafeCommandLine(std::string_view line);

} // namespace qvfax::server
