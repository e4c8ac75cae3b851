// Fixed-width record fields shown in edit controls. A record written by
// another program may fill a field to its last byte, without a terminator;
// the control is given the text up to the first NUL or the field's end.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "win/user.h"

// The widest text field of the records the dialogs show.
constexpr std::size_t WidestRecordField = 32;

inline void SetDlgItemRecordText(HWND dialog, INT id, std::span<const char> stored) {
    char text[WidestRecordField + 1];
    const std::size_t length = strnlen(stored.data(), std::min(stored.size(), WidestRecordField));
    std::memcpy(text, stored.data(), length);
    text[length] = '\0';
    SetDlgItemText(dialog, id, text);
}
