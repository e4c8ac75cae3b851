// CSV text as people's tools write it: RFC 4180 rows (quoted values with
// doubled quotes, CRLF or LF, a quoted value may span lines), separated by
// commas or, as spreadsheets of many countries write them, by semicolons;
// in UTF-8 (a byte order mark is skipped) or else in the workstation's ANSI
// code page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvfax {

struct CsvRow {
    std::size_t line; // where the row starts
    std::vector<std::string> values;
};

// The rows of a file's bytes in UTF-8; `file` names it in messages.
// Throws UserError for text that is neither UTF-8 nor in the ANSI code
// page (UTF-16 among it) and for a quoted value that never ends; warns on
// stderr when the file is read as ANSI.
std::vector<CsvRow> readCsv(const std::string& bytes, const std::string& file);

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
