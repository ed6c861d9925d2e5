/*
 * Small text and number helpers for fixed-width output and input checks. Widths count UTF-8
 * characters, not bytes, so accented text lines up. The helpers share no state, and each returns a
 * new value, leaving its arguments as they were.
 */
#include "host/consiste.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/data/utf8.h"

namespace host {
namespace {

// The cast matters where char is signed: bytes of accented letters would be negative and count as
// blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string trimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Empty text counts as a number, which is why Ajusta turns a blank field into zeros; a lone "-"
// does not.
bool isNumber(const std::string& t) {
    const size_t start = (!t.empty() && t[0] == '-') ? 1 : 0;
    if (start == 1 && t.size() == 1) return false;
    for (size_t i = start; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
    }
    return true;
}

size_t chars(const std::string& s) { return platform::utf8::length(s); }

}  // namespace

bool EmptyString(const std::string& text) {
    for (char c : text) {
        if (!isBlank(c)) return false;
    }
    return true;
}

std::string SoNumerosStr(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c >= '0' && c <= '9') out += c;
    }
    return out;
}

// Both values are worked out before the call, so neither may depend on the condition to be valid.
platform::Variant iif(bool condition, const platform::Variant& whenTrue,
                      const platform::Variant& whenFalse) {
    return condition ? whenTrue : whenFalse;
}

// Numbers are filled with zeros on the left, other text with spaces on the right or cut. With
// width 3, "7" gives "007", "-7" gives "-07", "0012" gives "012", "ab" gives "ab " and "1234"
// stays whole, so a number can exceed the width.
std::string Ajusta(const std::string& text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<size_t>(width);
    const std::string t = trimBlanks(text);
    if (isNumber(t)) {
        const bool negative = !t.empty() && t[0] == '-';
        std::string digits = negative ? t.substr(1) : t;
        const size_t room = negative ? w - (w > 0 ? 1 : 0) : w;
        // Leading zeros may go; significant digits never do.
        while (digits.size() > room && digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
        if (digits.size() < room) digits.insert(0, room - digits.size(), '0');
        return negative ? "-" + digits : digits;
    }
    // Text keeps its own outer blanks; the trimmed copy served only to recognise numbers.
    const size_t len = chars(text);
    if (len >= w) return platform::utf8::left(text, w);
    return text + std::string(w - len, ' ');
}

double Trunc2(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15) return value;
    if (std::fabs(value) < 0.01) return 0.0;  // also keeps the buffer below short
    // Read the value at 15 significant digits, the precision a double keeps
    // for any decimal; 0.29 (0.28999...) and 2.9999999999999996 (from 0.1 * 30)
    // then cut as the numbers they stand for.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Digits before and after the point add up to 15: 1234.5 has magnitude 3 and gets 11 decimals,
    // 0.29 has magnitude -1 and gets 15.
    const int decimals = std::max(0, 14 - magnitude);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text(buf);
    const auto dot = text.find('.');
    // Cutting the text drops digits without rounding, towards zero for both signs: 1.239 gives
    // 1.23 and -1.239 gives -1.23.
    if (dot != std::string::npos && text.size() > dot + 3) text.resize(dot + 3);
    const double cut = std::strtod(text.c_str(), nullptr);
    return cut == 0 ? 0.0 : cut;  // no negative zero
}

std::string Replicate(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

std::string Centraliza(const std::string& text, int width) {
    const size_t len = chars(text);
    if (width <= 0 || len >= static_cast<size_t>(width)) return text;
    const size_t total = static_cast<size_t>(width) - len;
    // An odd space goes to the right: four characters in width 7 get one before and two after.
    const size_t leftPad = total / 2;
    return std::string(leftPad, ' ') + text + std::string(total - leftPad, ' ');
}

// Aligns to the right; text already as wide as the field comes back whole, never cut.
std::string TamFixoR(const std::string& text, int width) {
    const size_t len = chars(text);
    if (width <= 0 || len >= static_cast<size_t>(width)) return text;
    return std::string(static_cast<size_t>(width) - len, ' ') + text;
}

}  // namespace host
