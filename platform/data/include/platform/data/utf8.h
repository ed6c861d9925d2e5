#pragma once
// Character-wise operations on UTF-8 texts. Widths, cuts and positions count
// code points, never bytes, so a cut never splits a letter. A byte that is not
// part of a well-formed sequence counts as one character of its own.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Number of characters.
size_t length(std::string_view s);
// The first n characters (all of them when n >= length).
std::string left(std::string_view s, size_t n);
// The last n characters.
std::string right(std::string_view s, size_t n);
// n characters from character position pos (0-based); shorter at the end.
std::string mid(std::string_view s, size_t pos, size_t n = std::string_view::npos);
// True when every byte belongs to a well-formed sequence.
bool isValid(std::string_view s);

// Lower case for ASCII and the Latin-1 letters (enough for Portuguese:
// "SÃO JOÃO" -> "são joão"); other characters are kept.
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// The text without leading and trailing blanks and tabs.
std::string trimBlanks(std::string_view s);

}  // namespace platform::utf8
