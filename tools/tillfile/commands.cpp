/*
 * Converts between CSV text and packet files and prints a packet file's contents. run picks the
 * command and turns exceptions into exit statuses. For from-csv, the text is split into records,
 * the header cells become field definitions, and each later cell is read by its column's type into
 * one packet that is then saved. The to-csv direction goes from packet through value texts to a
 * file replaced in one step. The two directions mirror each other: dates, decimals, and the
 * difference between null and empty text must be changed on both sides together.
 */
#include "commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "csv.h"
#include "platform/data/filter.h"
#include "platform/data/packetfile.h"
#include "platform/data/utf8.h"

namespace tillfile {

namespace {

using platform::DataPacket;
using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Row;
using platform::Variant;

const char* const kUsage =
    "Usage:\n"
    "  tillfile from-csv IN.csv OUT       write a packet file from a CSV file\n"
    "  tillfile to-csv FILE OUT.csv       write a packet file's rows as CSV\n"
    "  tillfile show FILE [--filter TEXT] [--csv]\n"
    "                                     print the fields and the rows (those that pass TEXT)\n"
    "  tillfile --help\n"
    "\n"
    "The CSV header names each column NAME:TYPE[:SIZE], TYPE one of string, integer, float,\n"
    "boolean, datetime; SIZE (characters) for strings. Decimals use '.', date-times are\n"
    "dd/mm/yyyy or dd/mm/yyyy hh:nn:ss, Booleans true/false. An empty cell is null; \"\" is an\n"
    "empty text.\n";

// Carries a message meant for the user. The cell and header readers put the line and the field or
// column in it, packetFromCsv adds the path, and run prints it with status 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure(path + ": cannot be opened");
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// Written beside the target and renamed over it, so a failed run leaves no half file.
void writeFileAtomically(const std::string& path, const std::string& text) {
    // mkstemp fills in the six X in place. The temporary file lies in the target's own directory
    // because rename cannot move a file across file systems.
    std::string temp = path + ".tmpXXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Failure(path + ": cannot be written");
    ::fchmod(fd, 0644);
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        // write may take fewer bytes than offered. With 10 bytes and a first result of 4, done
        // becomes 4 and the next call offers the remaining 6. A call interrupted by a signal is
        // repeated with nothing counted.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The calls stand to the left of && so that they run even after a failed write: the descriptor
    // is closed in every case, and an earlier failure still keeps ok false. The sync comes before
    // the rename, so the target's name does not pass to data that has not reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // On failure the temporary file is removed and the target keeps its former contents.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw Failure(path + ": cannot be written");
    }
}

// --- reading CSV cells

bool readDigits(std::string_view& s, size_t minCount, size_t maxCount, int& out) {
    size_t n = 0;
    while (n < s.size() && n < maxCount && s[n] >= '0' && s[n] <= '9') ++n;
    // On failure neither s nor out has been changed. On success at most maxCount digits are taken
    // and the rest stay in s: from "123/" with a maximum of 2, the 3 remains and the caller's take
    // of '/' then fails.
    if (n < minCount) return false;
    out = 0;
    for (size_t i = 0; i < n; ++i) out = out * 10 + (s[i] - '0');
    s.remove_prefix(n);
    return true;
}

bool take(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

// "dd/mm/yyyy", "dd/mm/yyyy hh:nn", "dd/mm/yyyy hh:nn:ss" and "…ss.zzz".
bool parseDateTime(std::string_view s, DateTime& out) {
    // The time parts start at zero because they may be absent. "5/3/2024 9:07" gives day 5, month
    // 3, year 2024, 9 hours and 7 minutes, with seconds and milliseconds left at 0.
    int d, m, y, h = 0, n = 0, sec = 0, ms = 0;
    if (!readDigits(s, 1, 2, d) || !take(s, '/') || !readDigits(s, 1, 2, m) || !take(s, '/') ||
        !readDigits(s, 4, 4, y))
        return false;
    if (take(s, ' ')) {
        if (!readDigits(s, 1, 2, h) || !take(s, ':') || !readDigits(s, 2, 2, n)) return false;
        if (take(s, ':')) {
            if (!readDigits(s, 2, 2, sec)) return false;
            if (take(s, '.') && !readDigits(s, 3, 3, ms)) return false;
        }
    }
    // Text left over, as in "01/02/2024x", is refused here, and so are digits that form no real
    // date, such as 31/02/2024. out is written only after every check has passed.
    if (!s.empty() || !DateTime::isValidDate(y, m, d) || !DateTime::isValidTime(h, n, sec, ms)) return false;
    out = DateTime::fromDateTime(y, m, d, h, n, sec, ms);
    return true;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Variant readCell(const CsvCell& cell, const FieldDef& f, int line) {
    const std::string at = "line " + std::to_string(line) + ", field " + f.name + ": ";
    // Only a quoted empty cell in a string column is an empty text. In the other columns an empty
    // cell is null, quoted or not.
    if (cell.text.empty()) return f.type == FieldType::String && cell.quoted ? Variant(std::string()) : Variant::null();
    const std::string& t = cell.text;
    switch (f.type) {
        case FieldType::String: {
            // The limit counts characters, not bytes: "ação" has 4 characters in 6 bytes and fits
            // a size of 4. A size of 0 means no limit.
            const size_t len = platform::utf8::length(t);
            if (f.size > 0 && len > static_cast<size_t>(f.size))
                throw Failure(at + "text of " + std::to_string(len) + " characters is longer than its size " +
                              std::to_string(f.size));
            return Variant(t);
        }
        case FieldType::Integer: {
            int64_t v = 0;
            // from_chars accepts no leading plus sign, so it is stepped over: "+12" is read as 12.
            const char* b = t.data() + (t[0] == '+' ? 1 : 0);
            auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
            if (ec == std::errc::result_out_of_range) throw Failure(at + "'" + t + "' is out of range");
            // from_chars stops quietly at the first character it cannot use, so p must have
            // reached the end; "12a" fails here.
            if (ec != std::errc() || p != t.data() + t.size()) throw Failure(at + "'" + t + "' is not a whole number");
            return Variant(v);
        }
        case FieldType::Float: {
            // Tested first for the sake of the message: "1,5" would fail below anyway, but without
            // the hint about the decimal sign.
            if (t.find(',') != std::string::npos)
                throw Failure(at + "'" + t + "' is not a number (decimals are written with '.')");
            double v = 0;
            const char* b = t.data() + (t[0] == '+' ? 1 : 0);
            auto [p, ec] = std::from_chars(b, t.data() + t.size(), v);
            // from_chars also reads "inf" and "nan", which isfinite keeps out of the packet.
            if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
                throw Failure(at + "'" + t + "' is not a number");
            return Variant(v);
        }
        case FieldType::Boolean: {
            const std::string l = lower(t);
            if (l == "true" || l == "1") return Variant(true);
            if (l == "false" || l == "0") return Variant(false);
            throw Failure(at + "'" + t + "' is not true or false");
        }
        case FieldType::DateTime: {
            DateTime d;
            if (!parseDateTime(t, d))
                throw Failure(at + "'" + t + "' is not a date-time (dd/mm/yyyy or dd/mm/yyyy hh:nn:ss)");
            return Variant(d);
        }
    }
    // Each case above returns or throws, so this is reached only by a type that none of them
    // handles.
    return Variant::null();
}

FieldDef readHeaderCell(const CsvCell& cell, size_t column) {
    const std::string at = "line 1, column " + std::to_string(column + 1) + ": ";
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        // Splits at every colon, so a column name cannot contain one. "NAME:string:40" gives three
        // parts, "PRICE:float" two.
        size_t colon = cell.text.find(':', start);
        parts.push_back(cell.text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3 || parts[0].empty())
        throw Failure(at + "header '" + cell.text + "' is not NAME:TYPE[:SIZE]");
    FieldDef f;
    f.name = parts[0];
    auto type = platform::fieldTypeFromName(parts[1]);
    if (!type)
        throw Failure(at + "unknown type '" + parts[1] + "' (string, integer, float, boolean or datetime)");
    f.type = *type;
    if (parts.size() == 3) {
        if (f.type != FieldType::String) throw Failure(at + "only string columns take a size");
        int size = 0;
        auto [p, ec] = std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), size);
        // An empty size, as in "NAME:string:", gives from_chars nothing to read and is refused. A
        // size of 0 is accepted and means no limit.
        if (ec != std::errc() || p != parts[2].data() + parts[2].size() || size < 0)
            throw Failure(at + "size '" + parts[2] + "' is not a whole number");
        f.size = size;
    }
    return f;
}

DataPacket packetFromCsv(const std::string& csvPath) {
    std::vector<CsvRecord> records;
    // Only a CsvError gets the path added here. A Failure from readFile already names it and
    // passes through unchanged.
    try {
        records = parseCsv(readFile(csvPath));
    } catch (const CsvError& e) {
        throw Failure(csvPath + ": " + e.what());
    }
    if (records.empty()) throw Failure(csvPath + ": no header line");
    std::vector<FieldDef> fields;
    try {
        // The header is complete before any row is read, since each cell is read by the field at
        // its position.
        for (size_t c = 0; c < records[0].cells.size(); ++c) {
            FieldDef f = readHeaderCell(records[0].cells[c], c);
            // Names that differ only in case count as the same column, so "Code" and "CODE" clash.
            for (const FieldDef& other : fields)
                if (platform::utf8::equalsIgnoreCase(other.name, f.name))
                    throw Failure("line 1: column " + f.name + " appears twice");
            fields.push_back(std::move(f));
        }
        std::vector<Row> rows;
        for (size_t r = 1; r < records.size(); ++r) {
            const CsvRecord& rec = records[r];
            // This check must come before the loop below, which indexes the record's cells by
            // field. rec.line is the line where the record starts, so it stays right when quoted
            // cells span several lines.
            if (rec.cells.size() != fields.size())
                throw Failure("line " + std::to_string(rec.line) + ": " + std::to_string(rec.cells.size()) +
                              " values for " + std::to_string(fields.size()) + " columns");
            Row row;
            for (size_t c = 0; c < fields.size(); ++c) row.push_back(readCell(rec.cells[c], fields[c], rec.line));
            rows.push_back(std::move(row));
        }
        return DataPacket(std::move(fields), std::move(rows));
    } catch (const Failure& e) {
        // Puts the path in front of errors from the header and the cells, which know only their
        // line and field or column.
        throw Failure(csvPath + ": " + e.what());
    }
}

// --- writing

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Writes what parseDateTime reads back. The time is left out when there is none, and milliseconds
// appear only when they are not zero.
std::string dateTimeText(const DateTime& d) {
    std::string s = two(d.day()) + "/" + two(d.month()) + "/" + std::to_string(d.year());
    if (d.hasTime()) {
        s += " " + two(d.hour()) + ":" + two(d.minute()) + ":" + two(d.second());
        if (d.msec() != 0) {
            const int ms = d.msec();
            // Padded to the three digits parseDateTime insists on: 7 becomes ".007" and 45 becomes
            // ".045".
            s += std::string(".") + (ms < 100 ? "0" : "") + (ms < 10 ? "0" : "") + std::to_string(ms);
        }
    }
    return s;
}

// A value as its CSV text (not yet quoted); empty for null.
std::string valueText(const Variant& v, const FieldDef& f) {
    if (v.isEmpty()) return {};
    switch (f.type) {
        case FieldType::String: return v.asString();
        case FieldType::Integer: return std::to_string(v.asInteger());
        case FieldType::Float: {
            char buf[64];
            // Without a precision, to_chars gives the shortest text that reads back as the same
            // double, with '.' whatever the locale: 0.1 stays "0.1".
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.asFloat());
            return ec == std::errc() ? std::string(buf, p) : std::string();
        }
        case FieldType::Boolean: return v.asBoolean() ? "true" : "false";
        case FieldType::DateTime: return dateTimeText(v.asDateTime());
    }
    return {};
}

std::string csvLine(const Row& row, const std::vector<FieldDef>& fields) {
    std::string line;
    for (size_t c = 0; c < fields.size(); ++c) {
        if (c) line += ',';
        const Variant& v = row[c];
        // The second argument lets an empty text be written as "" while a null leaves the cell
        // bare, the distinction readCell relies on.
        line += csvCell(valueText(v, fields[c]), fields[c].type == FieldType::String && v.isText());
    }
    return line + "\n";
}

// The counterpart of readHeaderCell. Only name, type and string size are written, so labels and
// visibility do not survive a trip through CSV.
std::string headerCell(const FieldDef& f) {
    std::string h = f.name + ":" + platform::fieldTypeName(f.type);
    if (f.type == FieldType::String && f.size > 0) h += ":" + std::to_string(f.size);
    return csvCell(h);
}

// --- commands

int fromCsv(const std::vector<std::string>& args) {
    // The packet is built completely before saving starts, so an error in the CSV leaves OUT
    // untouched.
    DataPacket p = packetFromCsv(args[1]);
    platform::savePacketFile(args[2], p);
    return 0;
}

int toCsv(const std::vector<std::string>& args) {
    DataPacket p = platform::loadPacketFile(args[1]);
    std::string text;
    for (size_t c = 0; c < p.fieldCount(); ++c) text += (c ? "," : "") + headerCell(p.field(c));
    text += "\n";
    for (const Row& row : p.rows()) text += csvLine(row, p.fields());
    writeFileAtomically(args[2], text);
    return 0;
}

int show(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string file, filter;
    bool csv = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            csv = true;
        } else if (args[i] == "--filter") {
            // The next argument is taken as the filter whatever it looks like, even if it starts
            // with "--".
            if (++i == args.size()) {
                err << "tillfile: --filter needs a filter text\n" << kUsage;
                return 2;
            }
            filter = args[i];
        } else if (file.empty() && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            // By position only: a misplaced argument may be anything, a password too.
            err << "tillfile: unexpected argument " << i + 1 << "\n" << kUsage;
            return 2;
        }
    }
    if (file.empty()) {
        err << "tillfile: show needs a file\n" << kUsage;
        return 2;
    }
    // Loading and filtering finish before anything is printed, so an exception from them leaves
    // out empty.
    const DataPacket p = platform::loadPacketFile(file);
    auto expr = platform::parseFilter(filter, p.fields());
    // Pointers rather than copies, so p must stay alive and unchanged until the last row is
    // printed.
    std::vector<const Row*> rows;
    for (const Row& r : p.rows())
        if (platform::evaluateFilter(*expr, r)) rows.push_back(&r);

    if (csv) {
        // Names alone, unlike the typed header of to-csv, so from-csv does not accept this output
        // as its input.
        for (size_t c = 0; c < p.fieldCount(); ++c) out << (c ? "," : "") << csvCell(p.field(c).name);
        out << "\n";
        for (const Row* r : rows) out << csvLine(*r, p.fields());
        return 0;
    }
    // The row count is that of the whole file; the number passing the filter follows separately.
    out << file << ": " << p.fieldCount() << " fields, " << p.rowCount() << " rows";
    if (!filter.empty()) out << ", " << rows.size() << " passing the filter";
    out << "\nFields:\n";
    for (const FieldDef& f : p.fields()) {
        out << "  " << f.name << "  " << platform::fieldTypeName(f.type);
        if (f.type == FieldType::String && f.size > 0) out << "(" << f.size << ")";
        if (!f.displayLabel.empty()) out << "  label \"" << f.displayLabel << "\"";
        if (!f.visible) out << "  hidden";
        out << "\n";
    }
    out << "Rows:\n";
    for (const Row* r : rows) {
        out << " ";
        for (size_t c = 0; c < p.fieldCount(); ++c) {
            const Variant& v = (*r)[c];
            // The marker keeps a null apart from an empty text, which prints as nothing.
            std::string text = v.isEmpty() ? std::string("<null>") : valueText(v, p.field(c));
            // One row per line: line breaks inside a text are shown as \n.
            for (size_t pos = 0; (pos = text.find_first_of("\r\n", pos)) != std::string::npos; pos += 2)
                text.replace(pos, 1, text[pos] == '\n' ? "\\n" : "\\r");
            out << (c ? " | " : " ") << text;
        }
        out << "\n";
    }
    return 0;
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string& cmd = args[0];
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        out << kUsage;
        return 0;
    }
    try {
        // The counts are checked here, so fromCsv and toCsv can index args[1] and args[2] without
        // testing. A known command with a wrong count falls through to the usage message at the
        // end.
        if (cmd == "from-csv" && args.size() == 3) return fromCsv(args);
        if (cmd == "to-csv" && args.size() == 3) return toCsv(args);
        if (cmd == "show" && args.size() >= 2) return show(args, out, err);
    } catch (const std::exception& e) {
        err << "tillfile: " << e.what() << "\n";
        return 1;
    }
    err << "tillfile: wrong command line\n" << kUsage;
    return 2;
}

}  // namespace tillfile
