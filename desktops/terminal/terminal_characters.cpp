// Building the tables of the ANSI code page; see terminal_characters.h.
// iconv converts each byte on its own; a byte that does not convert to
// exactly one character (none in the code page, or the start of a longer
// sequence) has none. Whether the terminal can show a character is asked
// of the C library in the current locale: one cell wide, and encodable.
#include "terminal_characters.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cwchar>

#include "platform/session.h"

namespace desktops {
namespace {

const std::string DefaultCodePage = "1252";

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

// A converter from the code page to wide characters; (iconv_t)-1 when
// iconv does not know it.
iconv_t openCodePage(const std::string& codePage) {
    if (!plainName(codePage)) {
        return reinterpret_cast<iconv_t>(-1);
    }
    const std::string name = number(codePage) ? "CP" + codePage : codePage;
    return iconv_open("WCHAR_T", name.c_str());
}

std::optional<wchar_t> characterOf(iconv_t converter, unsigned char byte) {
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

bool showable(wchar_t character) {
    char encoded[MB_LEN_MAX];
    std::mbstate_t state{};
    return wcwidth(character) == 1 &&
           std::wcrtomb(encoded, character, &state) != static_cast<std::size_t>(-1);
}

} // namespace

AnsiCharacters::AnsiCharacters() {
    shown_.fill(L'?');
}

AnsiCharacters::AnsiCharacters(const std::string& codePage) : AnsiCharacters() {
    iconv_t converter = openCodePage(codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        converter = openCodePage(DefaultCodePage);
    }
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return;
    }
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = characterOf(converter, static_cast<unsigned char>(byte));
        characters_[byte] = character;
        if (character && showable(*character)) {
            shown_[byte] = *character;
        }
    }
    iconv_close(converter);
}

AnsiCharacters AnsiCharacters::ofWorkstation() {
    return AnsiCharacters(platform::workstationSetting("CodePages", "ANSI", DefaultCodePage));
}

std::optional<unsigned char> AnsiCharacters::byteOf(wchar_t character) const {
    const auto found = std::find(characters_.begin(), characters_.end(), character);
    if (found == characters_.end()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(found - characters_.begin());
}

} // namespace desktops
