// The ANSI code page; see ansi_code_page.h. iconv converts each byte on
// its own into a wide character (UTF-32 on the hosts we build for); a byte
// that does not convert to exactly one character (none in the code page,
// or the start of a longer sequence) has none. UTF-8 is converted to and
// from wide characters by iconv as well.
#include "desktops/ansi_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>

#include "platform/session.h"

namespace desktops {
namespace {

const std::string DefaultCodePage = "1252";
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

bool plainName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 128 && std::isalnum(u) != 0) || c == '-' || c == '_';
    });
}

bool number(const std::string& name) {
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A converter from the code page to wide characters; NoConverter when
// iconv does not know it.
iconv_t openCodePage(const std::string& codePage) {
    if (!plainName(codePage)) {
        return NoConverter;
    }
    const std::string name = number(codePage) ? "CP" + codePage : codePage;
    return iconv_open("WCHAR_T", name.c_str());
}

std::optional<wchar_t> convertByte(iconv_t converter, unsigned char byte) {
    char in = static_cast<char>(byte);
    wchar_t out[2] = {};
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    const std::size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0 ||
        outPointer != reinterpret_cast<char*>(out + 1)) {
        return std::nullopt;
    }
    return out[0];
}

// Text from one encoding to another, whole; nothing when it does not
// convert (bytes that are no text of `from`).
std::optional<std::string> convert(const char* to, const char* from, const std::string& text) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == NoConverter) {
        return std::nullopt;
    }
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    const bool done = iconv(converter, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    if (!done || inLeft != 0) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return out;
}

// Wide characters as UTF-8 ("?" for each, should one not convert).
std::string utf8Of(const std::wstring& wide) {
    const std::string bytes(reinterpret_cast<const char*>(wide.data()),
                            wide.size() * sizeof(wchar_t));
    return convert("UTF-8", "WCHAR_T", bytes).value_or(std::string(wide.size(), '?'));
}

} // namespace

AnsiCodePage::AnsiCodePage(const std::string& codePage) {
    iconv_t converter = openCodePage(codePage);
    if (converter == NoConverter) {
        converter = openCodePage(DefaultCodePage);
    }
    if (converter == NoConverter) {
        return;
    }
    for (int byte = 0; byte < 256; ++byte) {
        characters_[static_cast<std::size_t>(byte)] =
            convertByte(converter, static_cast<unsigned char>(byte));
    }
    iconv_close(converter);
}

AnsiCodePage AnsiCodePage::ofWorkstation() {
    return AnsiCodePage(platform::workstationSetting("CodePages", "ANSI", DefaultCodePage));
}

std::optional<unsigned char> AnsiCodePage::byteOf(wchar_t character) const {
    const auto found = std::find(characters_.begin(), characters_.end(), character);
    if (found == characters_.end()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(found - characters_.begin());
}

std::string AnsiCodePage::toUtf8(const std::string& ansi) const {
    std::wstring wide;
    for (char byte : ansi) {
        wide += characters_[static_cast<unsigned char>(byte)].value_or(L'?');
    }
    return utf8Of(wide);
}

std::optional<std::string> AnsiCodePage::fromUtf8(const std::string& utf8,
                                                  std::string& lacking) const {
    lacking.clear();
    const auto bytes = convert("WCHAR_T", "UTF-8", utf8);
    if (!bytes) {
        return std::nullopt;
    }
    std::wstring wide(bytes->size() / sizeof(wchar_t), L'\0');
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<char*>(wide.data()));
    std::string ansi;
    for (wchar_t character : wide) {
        const auto byte = byteOf(character);
        if (!byte) {
            lacking = utf8Of(std::wstring(1, character));
            return std::nullopt;
        }
        ansi += static_cast<char>(*byte);
    }
    return ansi;
}

} // namespace desktops
