/*
 * Cuts, counts, checks and case-folds UTF-8 text by character instead of by byte. Everything but
 * the blank trimming leans on one decoder, which measures the sequence at a given offset and
 * answers 1 for a byte that starts no well-formed sequence. Walks over the text therefore always
 * advance and do not fail on broken input: a stray byte counts as one character and is copied
 * through unchanged. The offset handed to the decoder must lie inside the text.
 */
#include "platform/data/utf8.h"

namespace platform::utf8 {
namespace {

// Byte length of the well-formed sequence starting at s[i], or 1 for a stray byte.
size_t seqLen(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned cp = 0;
    if (b < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, and F5 upward only values past U+10FFFF,
    // so they fall through to the stray-byte case.
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 1;
    }
    // A sequence cut off by the end of the text counts as stray bytes; the loop below would
    // otherwise read past the end.
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 1;
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    return n;
}

// Byte offset of character number `chars` (or s.size()).
size_t offsetOf(std::string_view s, size_t chars) {
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        i += seqLen(s, i);
        --chars;
    }
    return i;
}

// Keeps the byte length, which equalsIgnoreCase relies on. The map must keep ASCII within ASCII
// and U+00C0..U+00FF within that block, because the lead byte C3 is written back as it was.
template <typename Map>
std::string mapLatin(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = seqLen(s, i);
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (n == 1 && b0 < 0x80) {
            out += static_cast<char>(map(b0));
        } else if (n == 2 && b0 == 0xC3) {
            // U+00C0..U+00FF: the second byte carries the low six bits.
            const unsigned cp = 0xC0 | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            const unsigned m = map(cp);
            out += static_cast<char>(0xC3);
            out += static_cast<char>(0x80 | (m & 0x3F));
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

unsigned lowerCp(unsigned c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}
unsigned upperCp(unsigned c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // U+00F7 is the division sign. U+00FF stays as it is because its capital, U+0178, lies outside
    // the block mapLatin can write.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

}  // namespace

size_t length(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += seqLen(s, i)) ++count;
    return count;
}

std::string left(std::string_view s, size_t n) { return std::string(s.substr(0, offsetOf(s, n))); }

std::string right(std::string_view s, size_t n) {
    const size_t len = length(s);
    if (n >= len) return std::string(s);
    // Here n < len, so the subtraction cannot wrap: the last 2 of 5 characters start at the offset
    // of character 3.
    return std::string(s.substr(offsetOf(s, len - n)));
}

std::string mid(std::string_view s, size_t pos, size_t n) {
    const size_t start = offsetOf(s, pos);
    const std::string_view rest = s.substr(start);
    return std::string(rest.substr(0, offsetOf(rest, n)));
}

bool isValid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = seqLen(s, i);
        // Length 1 for a byte of 0x80 or more is how seqLen reports a stray byte.
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
        i += n;
    }
    return true;
}

std::string toLower(std::string_view s) { return mapLatin(s, lowerCp); }
std::string toUpper(std::string_view s) { return mapLatin(s, upperCp); }
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Field names are plain ASCII: compared in place, in one pass, without building two texts.
    // Lower-casing keeps the byte length, so texts of different lengths never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) return toLower(a) == toLower(b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::string trimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace platform::utf8
