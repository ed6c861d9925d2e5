#pragma once
// RFC 4180 CSV as the till set-up people write it: comma separated, fields in
// double quotes may hold commas, quotes (doubled) and line breaks; UTF-8.
#include <stdexcept>
#include <string>
#include <vector>

namespace tillfile {

class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CsvCell {
    std::string text;
    bool quoted = false;  // a quoted empty cell is an empty text, an unquoted one is null
};

struct CsvRecord {
    std::vector<CsvCell> cells;
    int line = 0;  // line where the record starts (1-based)
};

// Splits a whole CSV text into records. Accepts LF and CRLF line ends and a
// leading UTF-8 byte-order mark; skips blank lines. Throws CsvError naming the line.
std::vector<CsvRecord> parseCsv(const std::string& text);

// One cell, quoted when it must be (separator, quote, line break) or when it is an empty text.
std::string csvCell(const std::string& text, bool emptyText = false);

}  // namespace tillfile
