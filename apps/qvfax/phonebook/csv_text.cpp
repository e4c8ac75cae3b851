// CSV text (see csv_text.h).
#include "qvfax/phonebook/csv_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "qvfax/host/host.h"
#include "qvfax/host/text_conversion.h"

namespace qvfax {

namespace {

// Reading settles the bytes on one UTF-8 view, picks the separator from the header row, then hands
// out rows one at a time. The constructor does the first two steps, and each call of next has
// readRow refill one shared text buffer and one list of views into it, so a row lasts only until
// the following call. Writing runs the other way: the writer appends values to one growing string,
// putting a comma before each value but the first of a line, until endLine closes the line.
constexpr const char* Utf8Mark = "\xEF\xBB\xBF";

} // namespace

bool isUtf8(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII, most of a CSV file, eight bytes at a time.
        std::uint64_t eight;
        // Fewer than eight bytes left are checked one character at a time below; memcpy reads them
        // without needing an aligned address.
        if (at + sizeof eight <= text.size()) {
            std::memcpy(&eight, text.data() + at, sizeof eight);
            // A byte above 0x7F has its top bit set, so one test covers all eight bytes in either
            // byte order.
            if ((eight & 0x8080808080808080u) == 0) {
                at += sizeof eight;
                continue;
            }
        }
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        // 0 marks a byte that cannot start a character: 0x80 to 0xBF only continue one, 0xC0 and
        // 0xC1 would only spell ASCII in two bytes, and 0xF5 upward lies past the last code point.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        // The second test also keeps the loop below inside the text: a lead of 0xE2 at 4 in a text
        // of 5 bytes needs 7.
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

namespace {

// The text of the bytes in UTF-8: the bytes themselves, or `converted`.
std::string_view utf8Text(const std::string& bytes, const std::string& file,
                          std::string& converted) {
    // Tested first, since these marks are not UTF-8 and the bytes would otherwise go on to the
    // ANSI conversion.
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
        throw UserError(file + " is UTF-16 text; save it as UTF-8 CSV");
    }
    if (bytes.rfind(Utf8Mark, 0) == 0) {
        return std::string_view(bytes).substr(3);
    }
    if (isUtf8(bytes)) {
        return bytes;
    }
    const std::optional<std::string> ansi = strictAnsiToUtf8(bytes);
    if (!ansi) {
        throw UserError(file + " is neither UTF-8 text nor text in the workstation's ANSI code "
                               "page; save it as UTF-8 CSV");
    }
    std::cerr << "qvfax: warning: " << file
              << " is not UTF-8; read as text in the workstation's ANSI code page\n";
    // The result is a view, so the text must live in the caller's string; `ansi` ends with this
    // function.
    converted = *ansi;
    return converted;
}

// The separator the header row uses: the one of "," and ";" that stands
// there more often outside quotes.
char separatorOf(std::string_view text) {
    // For the header `Name;"Fax, office";City` this counts two semicolons and no comma, so the
    // separator is ";". A tie, such as a header of one column, gives ",".
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            // A doubled quote flips this twice and so leaves it as it was.
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            break;
        } else if (!quoted) {
            commas += c == ',';
            semicolons += c == ';';
        }
    }
    return semicolons > commas ? ';' : ',';
}

} // namespace

// The initializers rely on the order of the members in the class: converted_ must be constructed
// before utf8Text fills it, and text_ must be set before separatorOf reads it.
CsvReader::CsvReader(const std::string& bytes, const std::string& file)
    : text_(utf8Text(bytes, file, converted_)), separator_(separatorOf(text_)) {
    for (const char c : {'"', separator_, '\n', '\r'}) {
        special_[static_cast<unsigned char>(c)] = true;
    }
    // A row's values are never longer than the text, so the buffer never
    // moves and the views into it stay good; only what a row needs of it
    // is ever touched.
    valuesText_.reserve(text_.size());
}

bool CsvReader::next(CsvRow& row) {
    while (at_ < text_.size()) {
        // Taken before the row is read, because line breaks inside quoted values move line_ on.
        const std::size_t line = line_;
        readRow();
        // An empty line reads as one empty value. A line holding just a separator gives two and is
        // a row.
        if (values_.size() != 1 || !values_.front().empty()) {
            row = {line, values_};
            return true;
        }
        // An empty line is no row.
    }
    return false;
}

void CsvReader::readRow() {
    const std::string_view text = text_;
    valuesText_.clear();
    values_.clear();
    std::size_t valueStart = 0;
    // Cuts off what has been added to valuesText_ since the last value ended; nothing added makes
    // an empty value.
    const auto endValue = [&] {
        values_.emplace_back(valuesText_.data() + valueStart, valuesText_.size() - valueStart);
        valueStart = valuesText_.size();
    };
    const std::size_t rowLine = line_;
    bool quoted = false;
    while (at_ < text.size()) {
        if (quoted) {
            // Without a closing quote this is the end of the text: the rest is taken, the loop
            // ends with `quoted` still set, and the row is refused below.
            const std::size_t quote = std::min(text.find('"', at_), text.size());
            line_ += static_cast<std::size_t>(
                std::count(text.begin() + at_, text.begin() + quote, '\n'));
            valuesText_.append(text.substr(at_, quote - at_));
            at_ = quote;
            // A doubled quote stands for one and the value goes on, so `"a""b"` becomes a"b; a
            // single one ends the quoted stretch.
            if (at_ + 1 < text.size() && text[at_ + 1] == '"') {
                valuesText_ += '"';
                at_ += 2;
            } else if (at_ < text.size()) {
                quoted = false;
                ++at_;
            }
            continue;
        }
        std::size_t stop = at_;
        while (stop < text.size() && !special_[static_cast<unsigned char>(text[stop])]) {
            ++stop;
        }
        valuesText_.append(text.substr(at_, stop - at_));
        at_ = stop;
        if (at_ == text.size()) {
            break;
        }
        const char c = text[at_++];
        if (c == '"') {
            quoted = true;
        } else if (c == separator_) {
            endValue();
        } else if (c == '\n') {
            ++line_;
            break;
        } // a CR is left out
    }
    if (quoted) {
        throw UserError("line " + std::to_string(rowLine) + ": a quoted value never ends");
    }
    // The last value has no separator after it, so it ends here: `a,` gives "a" and an empty
    // value.
    endValue();
}

// One more than the line feeds, so "a\nb\n" counts 3, though it has two rows.
std::size_t CsvReader::lines() const {
    std::size_t count = 1;
    for (const char *at = text_.data(), *end = text_.data() + text_.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at) {
        ++count;
    }
    return count;
}

namespace {

// Whether the value holds a comma, a quote or a line break. Most bytes of
// most values are none of them and above the quote: two compares each.
bool needsQuotes(std::string_view value) {
    for (const char c : value) {
        // The quote, CR and LF all lie at or below '"', while the comma lies above it and needs
        // its own compare. The cast keeps bytes from 0x80 up from counting as negative.
        if (static_cast<unsigned char>(c) <= '"' || c == ',') {
            if (c == ',' || c == '"' || c == '\r' || c == '\n') {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void CsvWriter::value(std::string_view value) {
    // The flag is needed because an empty first value adds nothing to the text, yet the next one
    // must still get its comma.
    if (lineBegun_) {
        text_ += ',';
    }
    lineBegun_ = true;
    if (!needsQuotes(value)) {
        text_.append(value);
        return;
    }
    // The value `Say "hi", Bob` is written as `"Say ""hi"", Bob"`.
    text_ += '"';
    for (char c : value) {
        if (c == '"') {
            text_ += '"';
        }
        text_ += c;
    }
    text_ += '"';
}

void CsvWriter::endLine() {
    text_ += '\n';
    lineBegun_ = false;
}

void CsvWriter::line(const std::vector<std::string>& values) {
    for (const std::string& text : values) {
        value(text);
    }
    endLine();
}

} // namespace qvfax
