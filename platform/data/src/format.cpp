/*
 * Turns numbers and dates into text and back, taking separators and default patterns from one
 * shared settings object at the time of the call. For a number pattern, the value becomes decimal
 * digit strings and the pattern becomes sections, then the chosen section rounds and renders the
 * digits. Dates go through one pattern walker, which may call itself one level deep for shorthand
 * codes. Reading uses small parsers that advance a shared index, after which the callers require
 * that the whole text was used and that the parts are valid. The Try functions write their result
 * only on success, while the StrTo functions throw EConvertError.
 */
#include "platform/data/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/data/utf8.h"
#include "platform/data/variant.h"

namespace platform {

// Built on first use. The reference is mutable and shared, so a changed separator or pattern takes
// effect from the next conversion on.
FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

namespace {

using utf8::trimBlanks;

// ---------------------------------------------------------------- numbers

// Decimal digits of |value| as the shortest text that reads back as the same
// double ("1.005", not 1.00499999999999989...). Rounding is done on this text,
// so a value typed as 1.005 rounds as 1.005.
struct Decimal {
    std::string intDigits;   // no leading zeros; empty for 0
    std::string fracDigits;  // no trailing zeros
};

// The sign is dropped here and put back by FormatFloat. The buffer holds the fixed form of any
// finite double: the largest needs 309 integer digits, the smallest a little over 320 characters.
Decimal toDecimal(double value) {
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    Decimal d;
    const auto dot = text.find('.');
    d.intDigits = text.substr(0, dot);
    if (dot != std::string::npos) d.fracDigits = text.substr(dot + 1);
    // For 0.5 the integer text is "0", the search finds nothing, and erasing up to npos leaves it
    // empty. isZero depends on this form.
    d.intDigits.erase(0, d.intDigits.find_first_not_of('0'));
    if (d.intDigits.find_first_not_of('0') == std::string::npos) d.intDigits.clear();
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
    return d;
}

// Half away from zero at `decimals` places, on the magnitude.
void roundDecimal(Decimal& d, size_t decimals) {
    if (d.fracDigits.size() <= decimals) return;
    // The first dropped digit decides alone. For 1.005 at two places the fraction is "005", so the
    // '5' at index 2 rounds it up to 1.01.
    const bool up = d.fracDigits[decimals] >= '5';
    d.fracDigits.resize(decimals);
    if (up) {
        // Both parts are joined so that a carry can cross the decimal point. 9.995 at two places
        // gives "999", which turns into "000" and then, with the inserted 1, "1000".
        std::string all = d.intDigits + d.fracDigits;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<size_t>(i)] == '9') all[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[static_cast<size_t>(i)];
        // The fraction keeps its fixed width, so any digit gained by the carry belongs to the
        // integer part: "1000" with two decimals splits into "10" and "00".
        const size_t intLen = all.size() - decimals;
        d.intDigits = all.substr(0, intLen);
        d.fracDigits = all.substr(intLen);
    }
    d.intDigits.erase(0, d.intDigits.find_first_not_of('0'));
    if (d.intDigits.find_first_not_of('0') == std::string::npos) d.intDigits.clear();
    while (!d.fracDigits.empty() && d.fracDigits.back() == '0') d.fracDigits.pop_back();
}

// Holds only for trimmed digits, which both toDecimal and roundDecimal leave behind.
bool isZero(const Decimal& d) { return d.intDigits.empty() && d.fracDigits.empty(); }

// A separator follows a digit when the count of digits still to come is a multiple of three. In
// 1234567 that is after the 1 (six left) and after the 4 (three left).
std::string groupThousands(const std::string& digits, char sep) {
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        out += digits[i];
        const size_t left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += sep;
    }
    return out;
}

// One section of a number pattern: literal text around one run of '#', '0', ',' and '.'.
struct NumberSection {
    std::string prefix, suffix;
    int minInt = 0;       // '0's before the point
    // Position of the last '0' after the point, so "0.#0" requires two decimals just as "0.00"
    // does.
    int minFrac = 0;      // '0's after the point
    int maxFrac = 0;      // '0's and '#'s after the point
    // Set by a comma anywhere before the point; where it stands among the digits makes no
    // difference.
    bool thousands = false;
    bool hasDigits = false;
};

// Walks through three states: before, inside and after the number. "#,##0.0#" gives minInt 1,
// minFrac 1, maxFrac 2 and thousands. Once the number has ended, further '#' and '0' are plain
// suffix text.
NumberSection parseSection(const std::string& pat) {
    NumberSection s;
    bool inNumber = false, afterNumber = false, afterPoint = false;
    for (size_t i = 0; i < pat.size(); ++i) {
        const char c = pat[i];
        if (c == '"' || c == '\'') {
            // A quote without a partner takes the rest of the section as literal text.
            const auto end = pat.find(c, i + 1);
            const std::string lit = pat.substr(i + 1, end == std::string::npos ? std::string::npos
                                                                               : end - i - 1);
            (inNumber || afterNumber ? s.suffix : s.prefix) += lit;
            if (inNumber) afterNumber = true, inNumber = false;
            // Stops on the closing quote, which the loop's own increment then steps over.
            i = end == std::string::npos ? pat.size() : end;
            continue;
        }
        const bool numberChar = c == '#' || c == '0' || c == ',' || c == '.';
        // An unquoted '.' or ',' starts the number as well, so lead text containing one must be
        // quoted to stay in the prefix.
        if (numberChar && !afterNumber) {
            inNumber = true;
            s.hasDigits = s.hasDigits || c == '#' || c == '0';
            if (c == '.') {
                afterPoint = true;
            } else if (c == ',') {
                if (!afterPoint) s.thousands = true;
            } else if (afterPoint) {
                ++s.maxFrac;
                if (c == '0') s.minFrac = s.maxFrac;
            } else if (c == '0') {
                ++s.minInt;
            }
            continue;
        }
        if (inNumber) afterNumber = true, inNumber = false;
        (afterNumber ? s.suffix : s.prefix) += c;
    }
    return s;
}

// Quotes are kept in the pieces because parseSection still needs them, and a ';' between quotes
// does not split. There is at least one piece even for an empty pattern, so sections[0] exists.
std::vector<std::string> splitSections(const std::string& pattern) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : pattern) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// Takes the digits by value, since each section rounds to its own number of places. It writes no
// sign; that is up to the caller.
std::string renderSection(const NumberSection& s, Decimal d) {
    const FormatSettings& fs = formatSettings();
    roundDecimal(d, static_cast<size_t>(s.maxFrac));
    // Zero has no integer digits, so only a '0' in the pattern makes one appear: 0.5 prints as "0"
    // before the separator with "0.0", but with nothing there with "#.0".
    std::string intPart = d.intDigits;
    while (static_cast<int>(intPart.size()) < s.minInt) intPart.insert(intPart.begin(), '0');
    std::string frac = d.fracDigits;
    while (static_cast<int>(frac.size()) < s.minFrac) frac += '0';
    std::string out = s.prefix;
    out += s.thousands ? groupThousands(intPart, fs.thousandSeparator) : intPart;
    // The separator goes away together with the fraction: 2 with "0.##" is just "2".
    if (!frac.empty()) {
        out += fs.decimalSeparator;
        out += frac;
    }
    return out + s.suffix;
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3. Very large and very
// small values switch to the E form.
std::string formatGeneral(double value) {
    const FormatSettings& fs = formatSettings();
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal to 0 too, so "-0" is not printed.
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);  // 15 significant digits
    std::string text(buf);
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string mantissa = text.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    // Skips the character at index 1 without looking at it, so a decimal comma from the C locale
    // does no harm.
    std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // 123456789012345 has exponent 14 and is written in full, while 1e15 becomes "1E15". At the
    // small end 0.0001 stays plain and 0.00001 becomes "1E-5".
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += fs.decimalSeparator;
            out += digits.substr(1);
        }
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0";
        out += fs.decimalSeparator;
        // For 0.00125 the exponent is -3, so two zeros go between the separator and "125".
        out += std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intLen = static_cast<size_t>(exponent + 1);
        // Puts back zeros trimmed above: 1200 has digits "12" and intLen 4, so two zeros are
        // added.
        if (digits.size() <= intLen) {
            out += digits + std::string(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen);
            out += fs.decimalSeparator;
            out += digits.substr(intLen);
        }
    }
    return out;
}

// ---------------------------------------------------------------- dates

const char* const kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
// Both day tables begin with Sunday and are indexed by dayOfWeek() - 1, so the value 1 has to
// stand for Sunday.
const char* const kLongDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                 "quinta-feira", "sexta-feira",   "sábado"};
const char* const kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char* const kLongMonths[] = {"janeiro", "fevereiro", "março",    "abril",
                                   "maio",    "junho",     "julho",    "agosto",
                                   "setembro", "outubro",  "novembro", "dezembro"};

// The width is a minimum, which is why a single "d" prints 5 as "5" and 12 as "12".
std::string pad(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// Bytes outside A-Z pass unchanged, so UTF-8 text in a pattern is not damaged.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Handles one run of equal letters at a time, ignoring case. At depth 0 the shorthand codes expand
// through a nested call; at depth 1 they do not, so a configured format that contains such a code
// cannot recurse without end.
std::string formatDateTimeImpl(const std::string& pattern, const DateTime& d, int depth) {
    const FormatSettings& fs = formatSettings();
    std::string out;
    bool lastWasHour = false;  // "m" right after an hour means minutes
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char lc = lowerAscii(c);
        size_t run = 1;
        while (i + run < pattern.size() && lowerAscii(pattern[i + run]) == lc) ++run;
        switch (lc) {
            case '"':
            case '\'': {
                const auto end = pattern.find(c, i + 1);
                out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos
                                                                     : end - i - 1);
                // Advances past the closing quote itself and skips the common step at the bottom.
                // Like separators, quoted text leaves lastWasHour set, so both "hh:mm" and
                // "hh'h'mm" print minutes.
                i = end == std::string::npos ? pattern.size() : end + 1;
                continue;
            }
            case '/':
                out += fs.dateSeparator;
                i += 1;
                continue;
            case ':':
                out += fs.timeSeparator;
                i += 1;
                continue;
            case 'd':
                if (run >= 6 && depth == 0) {
                    // The quotes keep the d of "de" from being read as a day code. A result looks
                    // like "segunda-feira, 5 de maio de 2025".
                    out += formatDateTimeImpl("dddd, d 'de' mmmm 'de' yyyy", d, depth + 1);
                    // Consumes six letters only; further d's start a new run on the next pass.
                    run = 6;
                } else if (run == 5 && depth == 0) {
                    out += formatDateTimeImpl(fs.shortDateFormat, d, depth + 1);
                } else if (run == 4) {
                    out += kLongDays[d.dayOfWeek() - 1];
                } else if (run == 3) {
                    out += kShortDays[d.dayOfWeek() - 1];
                } else {
                    run = std::min<size_t>(run, 2);
                    out += pad(d.day(), static_cast<int>(run));
                }
                lastWasHour = false;
                break;
            case 'm':
                // Three or more m's name the month even after an hour.
                if (lastWasHour && run <= 2) {
                    out += pad(d.minute(), static_cast<int>(run));
                } else if (run >= 4) {
                    out += kLongMonths[d.month() - 1];
                    run = 4;
                } else if (run == 3) {
                    out += kShortMonths[d.month() - 1];
                } else {
                    out += pad(d.month(), static_cast<int>(run));
                }
                lastWasHour = false;
                break;
            case 'y':
                // One or two letters give the year modulo 100, so 2005 prints as "05"; longer runs
                // give at least four digits.
                if (run <= 2) {
                    out += pad(d.year() % 100, 2);
                } else {
                    out += pad(d.year(), 4);
                }
                lastWasHour = false;
                break;
            case 'h':
                run = std::min<size_t>(run, 2);
                out += pad(d.hour(), static_cast<int>(run));
                lastWasHour = true;
                break;
            case 'n':
                run = std::min<size_t>(run, 2);
                out += pad(d.minute(), static_cast<int>(run));
                lastWasHour = false;
                break;
            case 's':
                run = std::min<size_t>(run, 2);
                out += pad(d.second(), static_cast<int>(run));
                lastWasHour = false;
                break;
            case 'z':
                // "zzz" prints 7 ms as "007" and "z" prints it as "7". A run of two is handled as
                // two single codes.
                run = run >= 3 ? 3 : 1;
                out += pad(d.msec(), static_cast<int>(run));
                lastWasHour = false;
                break;
            case 'c':
                run = 1;
                // DateTimeToStr comes back into this function at depth 1, where 'c' is an ordinary
                // letter.
                out += depth == 0 ? DateTimeToStr(d) : std::string(1, c);
                break;
            case 't':
                run = std::min<size_t>(run, 2);
                if (depth == 0)
                    out += run == 2 ? formatDateTimeImpl(fs.longTimeFormat, d, depth + 1)
                                    : formatDateTimeImpl("hh:nn", d, depth + 1);
                else
                    out.append(run, c);
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

// Where day, month and year stand in the short date format.
struct DateOrder {
    int day = 0, month = 1, year = 2;
};

// Counts a run of one letter once and ignores separators: "yyyy-mm-dd" gives year 0, month 1, day
// 2. The results index the three parsed parts, so the format must name day, month and year in one
// place each.
DateOrder dateOrder() {
    DateOrder o;
    int pos = 0;
    char last = 0;
    for (char c : formatSettings().shortDateFormat) {
        const char lc = lowerAscii(c);
        if ((lc == 'd' || lc == 'm' || lc == 'y') && lc != last) {
            if (lc == 'd') o.day = pos;
            if (lc == 'm') o.month = pos;
            if (lc == 'y') o.year = pos;
            ++pos;
        }
        if (lc == 'd' || lc == 'm' || lc == 'y') last = lc;
    }
    return o;
}

// On failure neither i nor out changes. Callers pass at most 4 for maxDigits, which keeps the int
// from overflowing; surplus digits stay unread and make the caller's next check fail.
bool readNumber(const std::string& s, size_t& i, int& out, size_t maxDigits) {
    const size_t start = i;
    int v = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < maxDigits) {
        v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (i == start) return false;
    out = v;
    return true;
}

// Parses a date at the start of s (from i); fills the civil parts.
bool parseDatePart(const std::string& s, size_t& i, int& y, int& m, int& d) {
    const char sep = formatSettings().dateSeparator;
    int parts[3] = {0, 0, 0};
    size_t digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const size_t start = i;
        if (!readNumber(s, i, parts[count], 4)) return false;
        digits[count] = i - start;
        ++count;
        // A separator is consumed only while another part may follow, and then that part is
        // mandatory: "1/2/" fails at the next readNumber.
        if (i < s.size() && s[i] == sep && count < 3) {
            ++i;
        } else {
            break;
        }
    }
    if (count < 2) return false;
    const DateOrder o = dateOrder();
    // Only the relative order of day and month counts here. With "yyyy/mm/dd", "03/15" is 15
    // March.
    if (count == 2) {
        // Day and month alone: the current year.
        d = parts[o.day < o.month ? 0 : 1];
        m = parts[o.day < o.month ? 1 : 0];
        y = DateTime::today().year();
        return true;
    }
    d = parts[o.day];
    m = parts[o.month];
    y = parts[o.year];
    // The test looks at the digits typed, not the value, so "0005" remains the year 5.
    if (digits[o.year] <= 2) {
        // Two-digit years fall within fifty years before the current one.
        const int threshold = DateTime::today().year() - 50;
        y += (threshold / 100) * 100;
        if (y < threshold) y += 100;
    }
    return true;
}

// Hour and minute are required, seconds and milliseconds optional. Ranges are not tested here but
// by the callers through isValidTime.
bool parseTimePart(const std::string& s, size_t& i, int& h, int& n, int& sec, int& ms) {
    const char sep = formatSettings().timeSeparator;
    h = n = sec = ms = 0;
    if (!readNumber(s, i, h, 2)) return false;
    if (i >= s.size() || s[i] != sep) return false;
    ++i;
    if (!readNumber(s, i, n, 2)) return false;
    if (i < s.size() && s[i] == sep) {
        ++i;
        if (!readNumber(s, i, sec, 2)) return false;
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            const size_t start = i;
            if (!readNumber(s, i, ms, 3)) return false;
            // The digits are a decimal fraction of a second, so short ones are scaled: ".5" is 500
            // ms and ".05" is 50 ms.
            for (size_t k = i - start; k < 3; ++k) ms *= 10;
        }
    }
    return true;
}

bool tryDate(const std::string& text, DateTime& out) {
    const std::string t = trimBlanks(text);
    size_t i = 0;
    int y = 0, m = 0, d = 0;
    // Text left over after the date is an error, not ignored.
    if (!parseDatePart(t, i, y, m, d) || i != t.size()) return false;
    // parseDatePart only collects numbers, so impossible dates such as 31 February are rejected
    // here.
    if (!DateTime::isValidDate(y, m, d)) return false;
    out = DateTime::fromDate(y, m, d);
    return true;
}

bool tryTime(const std::string& text, DateTime& out) {
    const std::string t = trimBlanks(text);
    size_t i = 0;
    int h = 0, n = 0, s = 0, ms = 0;
    if (!parseTimePart(t, i, h, n, s, ms) || i != t.size()) return false;
    if (!DateTime::isValidTime(h, n, s, ms)) return false;
    // Milliseconds since midnight, with no date part: 01:02:03.5 gives 3723500.
    out = DateTime::fromMSecs(((h * 60LL + n) * 60 + s) * 1000 + ms);
    return true;
}

bool tryDateTime(const std::string& text, DateTime& out) {
    const std::string t = trimBlanks(text);
    size_t i = 0;
    int y = 0, m = 0, d = 0;
    if (!parseDatePart(t, i, y, m, d)) return false;
    int h = 0, n = 0, s = 0, ms = 0;
    // The time may be left out, which means midnight. If present, it must be set off by one or
    // more spaces.
    if (i < t.size()) {
        if (t[i] != ' ') return false;
        while (i < t.size() && t[i] == ' ') ++i;
        if (!parseTimePart(t, i, h, n, s, ms) || i != t.size()) return false;
    }
    if (!DateTime::isValidDate(y, m, d) || !DateTime::isValidTime(h, n, s, ms)) return false;
    out = DateTime::fromDateTime(y, m, d, h, n, s, ms);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- public

std::string FormatFloat(const std::string& pattern, double value) {
    // Infinity and NaN have no decimal digits to lay out, so no pattern applies to them.
    if (!std::isfinite(value)) return FloatToStr(value);
    const std::vector<std::string> sections = splitSections(pattern);
    const Decimal d = toDecimal(value);
    const NumberSection pos = parseSection(sections[0]);
    if (!pos.hasDigits && sections.size() == 1 && pattern.empty()) return FloatToStr(value);

    // The sign follows the rounded text: -0.001 with "0.00" is "0,00".
    Decimal rounded = d;
    // Rounded on a copy just to choose the section. The renderers get the unrounded digits,
    // because rounding twice can go wrong: 1.45 taken to one place and then to none gives 2
    // instead of 1.
    roundDecimal(rounded, static_cast<size_t>(pos.maxFrac));
    const bool zero = isZero(rounded);
    if (zero && sections.size() >= 3 && !sections[2].empty())
        return renderSection(parseSection(sections[2]), d);
    // A section for negatives supplies its own marks, so no minus is added: "0.00;(0.00)" shows
    // -1.5 in parentheses. An empty section counts as absent.
    if (value < 0 && !zero) {
        if (sections.size() >= 2 && !sections[1].empty())
            return renderSection(parseSection(sections[1]), d);
        return "-" + renderSection(pos, d);
    }
    return renderSection(pos, d);
}

std::string FormatCurrency(double value) {
    const FormatSettings& fs = formatSettings();
    std::string pattern = "#,##0";
    if (fs.currencyDecimals > 0) pattern += "." + std::string(static_cast<size_t>(fs.currencyDecimals), '0');
    std::string amount = FormatFloat(pattern, std::fabs(value));
    // Formats the signed value as well, to learn whether the minus survives rounding: -0.001 with
    // two decimals gets none. The minus goes before the currency string, hence the unsigned amount
    // above.
    const bool negative = value < 0 && FormatFloat(pattern, value)[0] == '-';
    return (negative ? "-" : "") + fs.currencyString + " " + amount;
}

std::string FloatToStr(double value) { return formatGeneral(value); }

bool TryStrToFloat(const std::string& text, double& out) {
    const FormatSettings& fs = formatSettings();
    std::string t = trimBlanks(text);
    // A '.' counts as the decimal mark only when the regional one is absent. With a decimal comma,
    // "1.5" reads as 1.5 but "1.234,5" is refused, and thousand separators are not accepted.
    const bool hasRegional = t.find(fs.decimalSeparator) != std::string::npos;
    std::string norm;
    size_t marks = 0;
    for (char c : t) {
        if (c == fs.decimalSeparator || (!hasRegional && c == '.')) {
            norm += '.';
            ++marks;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E') {
            norm += c;
        } else {
            return false;
        }
    }
    if (marks > 1 || norm.empty()) return false;
    // from_chars does not take a leading '+'. After it is removed, "+-5" would look like a valid
    // -5, so the next line rejects a second sign.
    if (norm[0] == '+') norm.erase(0, 1);
    if (norm.empty() || (t[0] == '+' && norm[0] == '-') || norm[0] == '+') return false;
    const char* first = norm.data();
    const char* last = norm.data() + norm.size();
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Reaching the end is required, since from_chars stops quietly in the middle of texts such as
    // "1-2".
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    // from_chars takes "1e5" and ".5"; a lone mark or sign never gets here.
    out = v;
    return true;
}

double StrToFloat(const std::string& text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

// Starts at depth 1, so shorthand codes inside the configured format are not expanded.
std::string DateToStr(const DateTime& d) {
    return formatDateTimeImpl(formatSettings().shortDateFormat, d, 1);
}

std::string TimeToStr(const DateTime& d) {
    return formatDateTimeImpl(formatSettings().longTimeFormat, d, 1);
}

std::string DateTimeToStr(const DateTime& d) {
    if (!d.hasTime()) return DateToStr(d);
    return DateToStr(d) + " " + TimeToStr(d);
}

// Depth 0 makes this the entry point where the shorthand codes work.
std::string FormatDateTime(const std::string& pattern, const DateTime& d) {
    return formatDateTimeImpl(pattern, d, 0);
}

// out keeps its earlier value on failure, so a caller can preset a default.
bool TryStrToDate(const std::string& text, DateTime& out) { return tryDate(text, out); }
bool TryStrToDateTime(const std::string& text, DateTime& out) { return tryDateTime(text, out); }

DateTime StrToDate(const std::string& text) {
    DateTime out;
    if (!tryDate(text, out)) throw EConvertError("'" + text + "' is not a valid date");
    return out;
}

// Accepts a time alone; a date in front of it makes the conversion fail.
DateTime StrToTime(const std::string& text) {
    DateTime out;
    if (!tryTime(text, out)) throw EConvertError("'" + text + "' is not a valid time");
    return out;
}

DateTime StrToDateTime(const std::string& text) {
    DateTime out;
    if (!tryDateTime(text, out)) throw EConvertError("'" + text + "' is not a valid date and time");
    return out;
}

}  // namespace platform
