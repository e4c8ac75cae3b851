// CSV text (see csv_text.h).
#include "csv_text.h"

#include <algorithm>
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

std::string utf8Text(const std::string& bytes, const std::string& file) {
    if (bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0) {
        throw UserError(file + " is UTF-16 text; save it as UTF-8 CSV");
    }
    if (bytes.rfind(Utf8Mark, 0) == 0) {
        return bytes.substr(3);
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
    return *ansi;
}

// The separator the header row uses: the one of "," and ";" that stands
// there more often outside quotes.
char separatorOf(const std::string& text) {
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

std::vector<CsvRow> readCsv(const std::string& bytes, const std::string& file) {
    const std::string text = utf8Text(bytes, file);
    const char separator = separatorOf(text);
    std::vector<CsvRow> rows;
    std::size_t at = 0;
    std::size_t line = 1;
    while (at < text.size()) {
        CsvRow row{line, {}};
        std::string value;
        bool quoted = false;
        bool rowEnded = false;
        for (; at < text.size() && !rowEnded; ++at) {
            const char c = text[at];
            if (quoted) {
                if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                    value += '"';
                    ++at;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    line += c == '\n';
                    value += c;
                }
            } else if (c == '"') {
                quoted = true;
            } else if (c == separator) {
                row.values.push_back(std::move(value));
                value.clear();
            } else if (c == '\n') {
                ++line;
                rowEnded = true;
            } else if (c != '\r') {
                value += c;
            }
        }
        if (quoted) {
            throw UserError("line " + std::to_string(row.line) + ": a quoted value never ends");
        }
        row.values.push_back(std::move(value));
        if (!(row.values.size() == 1 && row.values[0].empty())) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void CsvWriter::value(std::string_view value) {
    if (lineBegun_) {
        text_ += ',';
    }
    lineBegun_ = true;
    const bool quoted = std::any_of(value.begin(), value.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (!quoted) {
        text_ += value;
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
