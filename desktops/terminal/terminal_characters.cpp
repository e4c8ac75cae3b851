// What the terminal shows of each byte; see terminal_characters.h.
// Whether the terminal can show a character is asked of the C library in
// the current locale: one cell wide, and encodable.
#include "terminal_characters.h"

#include <climits>
#include <cwchar>

namespace desktops {
namespace {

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

AnsiCharacters::AnsiCharacters(const AnsiCodePage& codePage) : AnsiCharacters() {
    codePage_ = codePage;
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = codePage_.characterOf(static_cast<unsigned char>(byte));
        if (character && showable(*character)) {
            shown_[static_cast<std::size_t>(byte)] = *character;
        }
    }
}

AnsiCharacters AnsiCharacters::ofWorkstation() {
    return AnsiCharacters(AnsiCodePage::ofWorkstation());
}

} // namespace desktops
