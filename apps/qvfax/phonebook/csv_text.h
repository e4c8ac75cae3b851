// CSV text as people's tools write it: RFC 4180 rows (quoted values with
// doubled quotes, CRLF or LF, a quoted value may span lines), separated by
// commas or, as spreadsheets of many countries write them, by semicolons;
// in UTF-8 (a byte order mark is skipped) or else in the workstation's ANSI
// code page.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvfax {

// Whether the text is UTF-8 throughout.
bool isUtf8(const std::string& text);

// One row of a CsvReader; its values are views into the reader.
struct CsvRow {
    std::size_t line; // where the row starts
    std::span<const std::string_view> values;
};

// The rows of a file's bytes in UTF-8, read one at a time; `file` names it
// in messages. Throws UserError for text that is neither UTF-8 nor in the
// ANSI code page (UTF-16 among it) and, when it comes to it, for a quoted
// value that never ends; warns on stderr when the file is read as ANSI.
// The reader keeps views into `bytes`, which must outlive it, and its rows
// point into the reader, so it neither moves nor copies.
class CsvReader {
  public:
    CsvReader(const std::string& bytes, const std::string& file);
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next row (an empty line is none), good until the next call;
    // false at the end of the text.
    bool next(CsvRow& row);
    // The lines of the text: at least as many as its rows.
    std::size_t lines() const;

  private:
    void readRow();

    std::string converted_; // the text when the bytes are not UTF-8
    std::string_view text_;
    char separator_;
    std::array<bool, 256> special_{}; // the bytes that end a stretch of a value
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::string valuesText_; // the row's values one after the other, quotes undone
    std::vector<std::string_view> values_;
};

// CSV text written a value at a time: comma-separated, quoted where needed.
class CsvWriter {
  public:
    // The next value of the line.
    void value(std::string_view value);
    void endLine();
    void line(const std::vector<std::string>& values);
    std::string& text() { return text_; }

  private:
    std::string text_;
    bool lineBegun_ = false;
};

} // namespace qvfax
