// CSV text (see csv_text.h).
#include "csv_text.h"

#include <algorithm>
#include <array>
#include <iostream>

#include "host.h"
#include "text_conversion.h"

namespace qvfax {

namespace {

constexpr const char* Utf8Mark = "\xEF\xBB\xBF";

bool isUtf8(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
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

// The text of the bytes in UTF-8: the bytes themselves, or `converted`.
std::string_view utf8Text(const std::string& bytes, const std::string& file,
                          std::string& converted) {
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
    converted = *ansi;
    return converted;
}

// The separator the header row uses: the one of "," and ";" that stands
// there more often outside quotes.
char separatorOf(std::string_view text) {
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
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

CsvTable::CsvTable(const std::string& bytes, const std::string& file) {
    std::string converted;
    const std::string_view text = utf8Text(bytes, file, converted);
    const char separator = separatorOf(text);
    std::array<bool, 256> special{};
    for (const char c : {'"', separator, '\n', '\r'}) {
        special[static_cast<unsigned char>(c)] = true;
    }
    // A value is never longer than its text, so the buffer never moves and
    // the views stay good.
    values_text_.reserve(text.size());
    const auto endValue = [&](std::size_t& valueStart) {
        values_.emplace_back(values_text_.data() + valueStart, values_text_.size() - valueStart);
        valueStart = values_text_.size();
    };
    std::size_t at = 0;
    std::size_t line = 1;
    while (at < text.size()) {
        const Row begun{line, values_.size(), 0};
        std::size_t valueStart = values_text_.size();
        bool quoted = false;
        bool rowEnded = false;
        while (at < text.size() && !rowEnded) {
            if (quoted) {
                const std::size_t quote = std::min(text.find('"', at), text.size());
                line += static_cast<std::size_t>(
                    std::count(text.begin() + at, text.begin() + quote, '\n'));
                values_text_.append(text.substr(at, quote - at));
                at = quote;
                if (at + 1 < text.size() && text[at + 1] == '"') {
                    values_text_ += '"';
                    at += 2;
                } else if (at < text.size()) {
                    quoted = false;
                    ++at;
                }
                continue;
            }
            std::size_t stop = at;
            while (stop < text.size() && !special[static_cast<unsigned char>(text[stop])]) {
                ++stop;
            }
            values_text_.append(text.substr(at, stop - at));
            at = stop;
            if (at == text.size()) {
                break;
            }
            const char c = text[at++];
            if (c == '"') {
                quoted = true;
            } else if (c == separator) {
                endValue(valueStart);
            } else if (c == '\n') {
                ++line;
                rowEnded = true;
            } // a CR is left out
        }
        if (quoted) {
            throw UserError("line " + std::to_string(begun.line) + ": a quoted value never ends");
        }
        endValue(valueStart);
        const std::size_t count = values_.size() - begun.firstValue;
        if (count == 1 && values_.back().empty()) {
            values_.pop_back();
        } else {
            rows_.push_back({begun.line, begun.firstValue, count});
        }
    }
}

CsvRow CsvTable::row(std::size_t row) const {
    const Row& found = rows_.at(row);
    return {found.line,
            std::span<const std::string_view>(values_).subspan(found.firstValue, found.valueCount)};
}

namespace {

// Whether the value holds a comma, a quote or a line break. Most bytes of
// most values are none of them and above the quote: two compares each.
bool needsQuotes(std::string_view value) {
    for (const char c : value) {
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
    if (lineBegun_) {
        text_ += ',';
    }
    lineBegun_ = true;
    if (!needsQuotes(value)) {
        text_.append(value);
        return;
    }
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
