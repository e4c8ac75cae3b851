// wsprintf and wvsprintf: the formatter of USER.
//
// A conversion is %[-][#][0][width][.precision][l]type with type one of
// d i u x X c s, or %% for a percent sign. Without "l" a number argument is
// a 16-bit value passed as an int: %d and %i read it as signed, %u %x %X as
// unsigned. "#" puts 0x (0X for %X) in front of a hexadecimal number. The
// precision is the most characters taken from a %s text and the fewest
// digits of a number. A null %s text prints "(null)". An unknown type
// character is copied as it stands.
//
// Invariant: the output never exceeds WSPRINTF_LIMIT bytes including its
// NUL, whatever the format and arguments; the result is the length of the
// stored text.
#include <cstdint>
#include <cstring>

#include "win/strings.h"

namespace {

constexpr int WSPRINTF_LIMIT = 1024;

// The output buffer: everything beyond the limit is dropped.
class Output {
  public:
    explicit Output(LPSTR buffer) : buffer_(buffer) {}

    void put(char c) {
        if (length_ < WSPRINTF_LIMIT - 1) {
            buffer_[length_++] = c;
        }
    }
    void put(const char* text, int count) {
        for (int i = 0; i < count; ++i) {
            put(text[i]);
        }
    }
    void pad(char c, int count) {
        for (int i = 0; i < count; ++i) {
            put(c);
        }
    }
    INT finish() {
        buffer_[length_] = '\0';
        return static_cast<INT>(length_);
    }

  private:
    LPSTR buffer_;
    int length_ = 0;
};

struct Conversion {
    bool leftAlign = false;
    bool hexPrefix = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1; // none given
    bool wide = false;  // "l": a 32-bit number
    char type = '\0';
};

int readNumber(LPCSTR& format) {
    int value = 0;
    while (*format >= '0' && *format <= '9') {
        if (value < WSPRINTF_LIMIT) { // anything wider than the output is the same
            value = value * 10 + (*format - '0');
        }
        ++format;
    }
    return value;
}

// Reads the conversion after a "%"; format is left on the type character.
Conversion readConversion(LPCSTR& format) {
    Conversion conversion;
    for (;; ++format) {
        if (*format == '-') {
            conversion.leftAlign = true;
        } else if (*format == '#') {
            conversion.hexPrefix = true;
        } else if (*format == '0') {
            conversion.zeroPad = true;
        } else {
            break;
        }
    }
    conversion.width = readNumber(format);
    if (*format == '.') {
        ++format;
        conversion.precision = readNumber(format);
    }
    if (*format == 'l') {
        conversion.wide = true;
        ++format;
    }
    conversion.type = *format;
    return conversion;
}

// Writes a field of `count` characters of `body`, after an optional sign
// or prefix, padded to the conversion's width.
void putField(Output& out, const Conversion& conversion, const char* prefix, const char* body,
              int count, int leadingZeros) {
    const int prefixLength = static_cast<int>(std::strlen(prefix));
    const int padding = conversion.width - prefixLength - leadingZeros - count;
    const bool zeroFill = conversion.zeroPad && !conversion.leftAlign;
    if (!conversion.leftAlign && !zeroFill) {
        out.pad(' ', padding);
    }
    out.put(prefix, prefixLength);
    if (zeroFill) {
        out.pad('0', padding);
    }
    out.pad('0', leadingZeros);
    out.put(body, count);
    if (conversion.leftAlign) {
        out.pad(' ', padding);
    }
}

void putNumber(Output& out, const Conversion& conversion, int argument) {
    const bool isSigned = conversion.type == 'd' || conversion.type == 'i';
    std::uint32_t magnitude = 0;
    bool negative = false;
    if (isSigned) {
        const std::int32_t value = conversion.wide ? static_cast<std::int32_t>(argument)
                                                   : static_cast<std::int16_t>(argument);
        negative = value < 0;
        magnitude =
            negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    } else {
        magnitude = conversion.wide ? static_cast<std::uint32_t>(argument)
                                    : static_cast<std::uint16_t>(argument);
    }

    const bool hex = conversion.type == 'x' || conversion.type == 'X';
    const char* digits = conversion.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const std::uint32_t base = hex ? 16 : 10;
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = digits[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    char body[16];
    for (int i = 0; i < count; ++i) {
        body[i] = reversed[count - 1 - i];
    }

    const char* prefix = "";
    if (negative) {
        prefix = "-";
    } else if (hex && conversion.hexPrefix) {
        prefix = conversion.type == 'X' ? "0X" : "0x";
    }
    const int leadingZeros = conversion.precision > count ? conversion.precision - count : 0;
    putField(out, conversion, prefix, body, count, leadingZeros);
}

void putText(Output& out, const Conversion& conversion, LPCSTR text) {
    if (text == nullptr) {
        text = "(null)";
    }
    int count = 0;
    while (text[count] != '\0' && (conversion.precision < 0 || count < conversion.precision)) {
        ++count;
    }
    putField(out, conversion, "", text, count, 0);
}

} // namespace

INT wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
    if (buffer == nullptr) {
        return 0;
    }
    Output out(buffer);
    if (format == nullptr) {
        return out.finish();
    }
    va_list rest;
    va_copy(rest, arguments);
    for (; *format != '\0'; ++format) {
        if (*format != '%') {
            out.put(*format);
            continue;
        }
        ++format;
        const Conversion conversion = readConversion(format);
        switch (conversion.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            putNumber(out, conversion, va_arg(rest, int));
            break;
        case 'c': {
            const char c = static_cast<char>(va_arg(rest, int));
            putField(out, conversion, "", &c, 1, 0);
            break;
        }
        case 's':
            putText(out, conversion, va_arg(rest, LPCSTR));
            break;
        case '\0': // a lone "%" at the end
            --format;
            break;
        default: // "%%" and unknown types
            out.put(conversion.type);
            break;
        }
    }
    va_end(rest);
    return out.finish();
}

INT wsprintf(LPSTR buffer, LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const INT length = wvsprintf(buffer, format, arguments);
    va_end(arguments);
    return length;
}
