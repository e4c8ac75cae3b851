// Text between UTF-8 (command line, output) and the workstation's code
// pages, converted with iconv: one converter for each pair of code pages
// in a session, and ASCII text let through as it is wherever the
// converter would leave it so.
#include "qvfax/host/text_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <memory>
#include <optional>

#include "platform/session.h"

namespace qvfax {

namespace {

struct Converted {
    std::string text;
    std::string firstMissing; // the first character the target lacks ("" when none)
};

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An open iconv converter from one code page to another.
class Converter {
  public:
    Converter(const std::string& from, const std::string& to)
        : handle_(iconv_open(to.c_str(), from.c_str())), fromUtf8_(from == "UTF-8") {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw UserError("cannot convert text from " + from + " to " + to);
        }
        std::string ascii(0x80, '\0');
        for (std::size_t c = 0; c < ascii.size(); ++c) {
            ascii[c] = static_cast<char>(c);
        }
        const Converted converted = run(ascii);
        asciiUnchanged_ = converted.firstMissing.empty() && converted.text == ascii;
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Whether ASCII text comes out as it goes in.
    bool keepsAscii() const { return asciiUnchanged_; }

    // A character the target lacks, or a broken sequence, becomes one "?".
    Converted convert(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        if (asciiUnchanged_ && isAscii(text)) {
            return {std::string(text), {}};
        }
        return run(text);
    }

  private:
    Converted run(std::string_view text) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        Converted result;
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t done = iconv(handle_, &in, &inLeft, &out, &outLeft);
            result.text.append(buffer, static_cast<std::size_t>(out - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            std::size_t skip = fromUtf8_ ? utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
            skip = std::min(skip, inLeft);
            if (result.firstMissing.empty()) {
                result.firstMissing.assign(in, skip);
            }
            in += skip;
            inLeft -= skip;
            result.text += '?';
        }
        return result;
    }

    iconv_t handle_;
    bool fromUtf8_;
    bool asciiUnchanged_ = false;
};

enum class Conversion { Utf8ToAnsi, Utf8ToOem, AnsiToUtf8, OemToUtf8, Count };

// The workstation's code pages, read once, and one converter for each
// conversion, opened on first use; all of it kept until the session ends.
struct SessionConverters {
    std::string ansi;
    std::string oem;
    std::unique_ptr<Converter> open[static_cast<int>(Conversion::Count)];
    std::optional<bool> asciiPassesForOem; // ASCII kept as it is into ANSI and OEM

    const std::string& codePageOf(Conversion conversion) const {
        return conversion == Conversion::Utf8ToAnsi || conversion == Conversion::AnsiToUtf8 ? ansi
                                                                                            : oem;
    }
};

std::optional<SessionConverters>& sessionConverters() {
    static std::optional<SessionConverters> converters;
    return converters;
}

void forgetConverters() {
    sessionConverters().reset();
}

SessionConverters& converters() {
    std::optional<SessionConverters>& converters = sessionConverters();
    if (!converters) {
        static const bool forgottenAtTheEnd = [] {
            platform::addSessionEndHook(forgetConverters);
            return true;
        }();
        (void)forgottenAtTheEnd;
        converters.emplace();
        converters->ansi = "CP" + platform::workstationSetting("CodePages", "ANSI", "1252");
        converters->oem = "CP" + platform::workstationSetting("CodePages", "OEM", "437");
    }
    return *converters;
}

Converter& converterFor(Conversion conversion) {
    SessionConverters& session = converters();
    std::unique_ptr<Converter>& converter = session.open[static_cast<int>(conversion)];
    if (!converter) {
        const std::string& codePage = session.codePageOf(conversion);
        const bool toUtf8 =
            conversion == Conversion::AnsiToUtf8 || conversion == Conversion::OemToUtf8;
        converter = toUtf8 ? std::make_unique<Converter>(codePage, "UTF-8")
                           : std::make_unique<Converter>("UTF-8", codePage);
    }
    return *converter;
}

Converted convertText(std::string_view text, Conversion conversion) {
    return converterFor(conversion).convert(text);
}

// The text in the code page; a character it lacks refused unless lossy,
// with where the code page is chosen.
std::string checkedConversion(const std::string& text, Conversion conversion,
                              const TextField& field) {
    const Converted converted = convertText(text, conversion);
    if (!converted.firstMissing.empty() && !field.lossy) {
        const std::string codePage = converters().codePageOf(conversion).substr(2);
        const char* key = conversion == Conversion::Utf8ToAnsi ? "ANSI" : "OEM";
        throw UserError(field.name + " \"" + text + "\": \"" + converted.firstMissing +
                        "\" is not in the code page " + codePage + " of the workstation (" + key +
                        "=" + codePage + " in [CodePages] of workstation.ini" +
                        (field.offersLossy ? "; --lossy sends \"?\" for it)" : ")"));
    }
    return converted.text;
}

// The text in the code page; nothing when it lacks a character.
std::optional<std::string> strictConversion(const std::string& text, Conversion conversion) {
    Converted converted = convertText(text, conversion);
    if (!converted.firstMissing.empty()) {
        return std::nullopt;
    }
    return std::move(converted.text);
}

} // namespace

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

std::string utf8ToOem(const std::string& text, const TextField& field) {
    return checkedConversion(text, Conversion::Utf8ToOem, field);
}

std::string utf8ToAnsiForOem(const std::string& text, const TextField& field) {
    checkedConversion(text, Conversion::Utf8ToOem, field);
    return checkedConversion(text, Conversion::Utf8ToAnsi, field);
}

bool passesAsAnsiForOem(std::string_view text) {
    const bool plainAscii = std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    if (!plainAscii) {
        return false;
    }
    std::optional<bool>& passes = converters().asciiPassesForOem;
    if (!passes) {
        passes = converterFor(Conversion::Utf8ToOem).keepsAscii() &&
                 converterFor(Conversion::Utf8ToAnsi).keepsAscii();
    }
    return *passes;
}

std::string utf8ToAnsi(const std::string& text, const TextField& field) {
    return checkedConversion(text, Conversion::Utf8ToAnsi, field);
}

void addLossyFlag(CLI::App& command, bool& lossy) {
    command.add_flag("--lossy", lossy,
                     "Send \"?\" for a character the workstation's code pages lack "
                     "(refused without)");
}

std::string ansiToUtf8(std::string_view text) {
    return convertText(text, Conversion::AnsiToUtf8).text;
}

std::string_view ansiToUtf8(std::string_view text, std::string& converted) {
    if (text.empty()) {
        return text;
    }
    Converter& converter = converterFor(Conversion::AnsiToUtf8);
    if (converter.keepsAscii() && isAscii(text)) {
        return text;
    }
    converted = converter.convert(text).text;
    return converted;
}

std::optional<std::string> strictUtf8ToAnsi(const std::string& text) {
    return strictConversion(text, Conversion::Utf8ToAnsi);
}

std::optional<std::string> strictAnsiToUtf8(const std::string& text) {
    return strictConversion(text, Conversion::AnsiToUtf8);
}

std::string oemToUtf8(std::string_view text) {
    return convertText(text, Conversion::OemToUtf8).text;
}

std::string oemCodePage() {
    return converters().oem.substr(2);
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
