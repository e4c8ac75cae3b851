// Text between UTF-8 (command line, output) and the workstation's code
// pages, converted with iconv. A character the target lacks becomes "?".
#include "text_conversion.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>

#include "platform/session.h"

namespace qvfax {

namespace {

std::string codePageName(const char* which, const char* fallback) {
    return "CP" + platform::workstationSetting("CodePages", which, fallback);
}

// Length of the UTF-8 sequence that starts with this byte (1 for a byte
// that starts none, so a bad byte is skipped alone).
std::size_t utf8SequenceLength(unsigned char lead) {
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

std::string convertText(const std::string& text, const std::string& from, const std::string& to) {
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw UserError("cannot convert text from " + from + " to " + to);
    }
    std::string result;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        // A character the target lacks, or a broken sequence: one "?" for it.
        std::size_t skip =
            from == "UTF-8" ? utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        skip = std::min(skip, inLeft);
        in += skip;
        inLeft -= skip;
        result += '?';
    }
    iconv_close(converter);
    return result;
}

} // namespace

std::string utf8ToAnsi(const std::string& text) {
    return convertText(text, "UTF-8", codePageName("ANSI", "1252"));
}

std::string ansiToUtf8(const std::string& text) {
    return convertText(text, codePageName("ANSI", "1252"), "UTF-8");
}

std::string oemToUtf8(const std::string& text) {
    return convertText(text, codePageName("OEM", "437"), "UTF-8");
}

} // namespace qvfax
