/*
 * Splits CSV text into records of cells in one pass, and quotes single cells for output. The
 * parser gathers characters in a current cell, moves it into the current record at a comma or line
 * end, and moves the record to the result at a line end. The line counter also runs inside quoted
 * cells, so messages and records keep the right number.
 */
#include "csv.h"

#include "platform/data/utf8.h"

namespace tillfile {

std::vector<CsvRecord> parseCsv(const std::string& input) {
    std::string_view text(input);
    // Left in place, the mark would become part of the first cell.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    std::vector<CsvRecord> records;
    CsvRecord rec;
    CsvCell cell;
    int line = 1;
    rec.line = 1;
    bool cellStarted = false;  // something was read for the current record
    size_t i = 0;
    auto endCell = [&] {
        rec.cells.push_back(std::move(cell));
        cell = CsvCell{};
    };
    auto endRecord = [&] {
        // A lone unquoted empty cell is how a blank line looks here; a line holding just "" is
        // kept.
        const bool blank = rec.cells.size() == 1 && !rec.cells[0].quoted && rec.cells[0].text.empty();
        for (const CsvCell& c : rec.cells)
            if (!platform::utf8::isValid(c.text))
                throw CsvError("line " + std::to_string(rec.line) + ": the text is not valid UTF-8");
        if (!blank) records.push_back(std::move(rec));
        rec = CsvRecord{};
        rec.line = line;
        cellStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && cell.text.empty() && !cell.quoted) {
            // Quoted cell: runs to the closing quote; "" inside is one quote.
            const int startLine = line;
            cell.quoted = true;
            cellStarted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (text[i] == '\n') ++line;
                cell.text += text[i++];
            }
            if (!closed)
                throw CsvError("line " + std::to_string(startLine) + ": a quoted field is not closed");
            if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
                throw CsvError("line " + std::to_string(line) +
                               ": unexpected text after the closing quote of a field");
            continue;
        }
        if (c == ',') {
            endCell();
            cellStarted = true;
            ++i;
            continue;
        }
        // Drops the CR of a CRLF pair; the LF ends the record on the next turn.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\n') {
            endCell();
            ++line;
            endRecord();
            ++i;
            continue;
        }
        // Reached after a quoted cell only by a CR with no LF behind it.
        if (cell.quoted)
            throw CsvError("line " + std::to_string(line) + ": unexpected text after the closing quote of a field");
        cell.text += c;
        cellStarted = true;
        ++i;
    }
    // Ends a last line that has no line break. After a final line break nothing is pending, so no
    // extra record appears.
    if (cellStarted || !cell.text.empty()) {
        endCell();
        endRecord();
    }
    return records;
}

std::string csvCell(const std::string& text, bool emptyText) {
    if (text.empty()) return emptyText ? "\"\"" : "";
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // Doubles an inner quote: a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace tillfile
