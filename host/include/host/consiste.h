#pragma once
// Text and number helpers of the common library. Widths, cuts and pads count
// characters (UTF-8 code points), never bytes. Choices for the cases the
// callers leave open are in docs/text-helpers.md.
#include <string>

#include "platform/data/variant.h"

namespace host {

// True when the text is empty or holds only blanks (any character up to U+0020).
bool EmptyString(const std::string& text);

// The text without every character that is not a decimal digit 0-9.
std::string SoNumerosStr(const std::string& text);

// The first value when the condition holds, else the second.
platform::Variant iif(bool condition, const platform::Variant& whenTrue,
                      const platform::Variant& whenFalse);

// The text brought to `width` characters. A number (digits, optionally a
// leading '-', blanks around ignored) is padded with zeros on the left
// ("30", 4 -> "0030"; "" counts as 0); any other text is padded with blanks
// on the right or cut to its first `width` characters. A number that needs
// more than `width` digits is returned whole rather than changed into another
// number.
std::string Ajusta(const std::string& text, int width);

// The number cut toward zero to two decimal places, read on its decimal text
// so that no cent is lost to binary rounding (0.29 -> 0.29, -1.239 -> -1.23).
double Trunc2(double value);

// The text repeated `count` times ("" when count <= 0).
std::string Replicate(const std::string& text, int count);

// The text centred in `width` characters, the odd blank going to the right.
// A longer text is returned whole.
std::string Centraliza(const std::string& text, int width);

// The text right-aligned in `width` characters. A longer text is returned
// whole, so an amount is never printed cut.
std::string TamFixoR(const std::string& text, int width);

}  // namespace host
