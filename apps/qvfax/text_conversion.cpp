// Text between UTF-8 (command line, output) and the workstation's code
// pages, converted with iconv.
#include "text_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

struct Converted {
    std::string text;
    std::string firstMissing; // the first character the target lacks ("" when none)
};

// A character the target lacks, or a broken sequence, becomes one "?".
Converted convertText(const std::string& text, const std::string& from, const std::string& to) {
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw UserError("cannot convert text from " + from + " to " + to);
    }
    Converted result;
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.text.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
            continue;
        }
        std::size_t skip =
            from == "UTF-8" ? utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        skip = std::min(skip, inLeft);
        if (result.firstMissing.empty()) {
            result.firstMissing.assign(in, skip);
        }
        in += skip;
        inLeft -= skip;
        result.text += '?';
    }
    iconv_close(converter);
    return result;
}

std::string ansiCodePage() {
    return codePageName("ANSI", "1252");
}

std::string oemCodePage() {
    return codePageName("OEM", "437");
}

// The text in the code page; a character it lacks refused unless lossy.
std::string checkedConversion(const std::string& text, const std::string& codePage,
                              const TextField& field) {
    const Converted converted = convertText(text, "UTF-8", codePage);
    if (!converted.firstMissing.empty() && !field.lossy) {
        throw UserError(field.name + " \"" + text + "\": \"" + converted.firstMissing +
                        "\" is not in the code page " + codePage.substr(2) +
                        " of the workstation (--lossy sends \"?\" for it)");
    }
    return converted.text;
}

} // namespace

std::string utf8ToOem(const std::string& text, const TextField& field) {
    return checkedConversion(text, oemCodePage(), field);
}

std::string utf8ToAnsiForOem(const std::string& text, const TextField& field) {
    checkedConversion(text, oemCodePage(), field);
    return checkedConversion(text, ansiCodePage(), field);
}

std::string utf8ToAnsi(const std::string& text, const TextField& field) {
    return checkedConversion(text, ansiCodePage(), field);
}

void addLossyFlag(CLI::App& command, bool& lossy) {
    command.add_flag("--lossy", lossy,
                     "Send \"?\" for a character the workstation's code pages lack "
                     "(refused without)");
}

std::string ansiToUtf8(const std::string& text) {
    return convertText(text, ansiCodePage(), "UTF-8").text;
}

std::optional<std::string> strictAnsiToUtf8(const std::string& text) {
    Converted converted = convertText(text, ansiCodePage(), "UTF-8");
    if (!converted.firstMissing.empty()) {
        return std::nullopt;
    }
    return std::move(converted.text);
}

std::string oemToUtf8(const std::string& text) {
    return convertText(text, oemCodePage(), "UTF-8").text;
}

void requirePlainText(const std::string& text, const std::string& what, bool lineBreaks) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            continue;
        }
        if (lineBreaks && (c == '\r' || c == '\n' || c == '\t')) {
            continue;
        }
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        throw UserError(what + " holds " +
                        (c == '\x1b' ? std::string("an ESC (0x1B), which would start a fax command "
                                                   "of its own in the job")
                                     : "the control character " + std::string(code)) +
                        "; only text goes there");
    }
}

} // namespace qvfax
