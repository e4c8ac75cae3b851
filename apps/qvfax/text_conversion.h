// Text between UTF-8, used on the command line and in output, and the
// workstation's ANSI and OEM code pages (workstation.ini [CodePages]).
// The session must be started. A character the target lacks becomes "?".
#pragma once

#include <string>

#include "host.h"

namespace qvfax {

std::string utf8ToAnsi(const std::string& text);
std::string ansiToUtf8(const std::string& text);
std::string oemToUtf8(const std::string& text);

} // namespace qvfax
