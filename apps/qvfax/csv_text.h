// CSV text as people's tools write it: RFC 4180 rows (quoted values with
// doubled quotes, CRLF or LF, a quoted value may span lines), separated by
// commas or, as spreadsheets of many countries write them, by semicolons;
// in UTF-8 (a byte order mark is skipped) or else in the workstation's ANSI
// code page.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvfax {

// One row of a CsvTable; its values are views into the table.
struct CsvRow {
    std::size_t line; // where the row starts
    std::span<const std::string_view> values;
};

// The rows of a file's bytes in UTF-8, every value a view into one buffer
// the table holds; `file` names it in messages. Throws UserError for text
// that is neither UTF-8 nor in the ANSI code page (UTF-16 among it) and for
// a quoted value that never ends; warns on stderr when the file is read as
// ANSI. The views point into the table, so it neither moves nor copies.
class CsvTable {
  public:
    CsvTable(const std::string& bytes, const std::string& file);
    CsvTable(const CsvTable&) = delete;
    CsvTable& operator=(const CsvTable&) = delete;

    std::size_t rows() const { return rows_.size(); }
    CsvRow row(std::size_t row) const;

  private:
    struct Row {
        std::size_t line;
        std::size_t firstValue;
        std::size_t valueCount;
    };

    std::string values_text_; // the values one after the other, quotes undone
    std::vector<std::string_view> values_;
    std::vector<Row> rows_;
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
