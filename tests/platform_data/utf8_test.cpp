/*
 * Checks that text is measured and cut by code point rather than byte, that malformed bytes still
 * count, and that case folding reaches accented letters.
 */
#include <gtest/gtest.h>

#include "platform/data/utf8.h"

namespace utf8 = platform::utf8;

TEST(Utf8, CountsAndCutsCharactersNotBytes) {
    const std::string s = "São João";
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(utf8::length(s), 8u);
    EXPECT_EQ(utf8::left(s, 2), "Sã");
    EXPECT_EQ(utf8::right(s, 3), "oão");
    // The start index is zero-based: S is 0, the space 3 and J 4.
    EXPECT_EQ(utf8::mid(s, 4, 3), "Joã");
    EXPECT_EQ(utf8::mid(s, 7), "o");
    EXPECT_EQ(utf8::left(s, 99), s);
    EXPECT_EQ(utf8::mid(s, 99), "");
    EXPECT_EQ(utf8::length("€𝄞"), 2u);
}

TEST(Utf8, StrayBytesCountAsOneCharacterEach) {
    // The literal is split because a hex escape swallows the hex digits after it, and b is one.
    const std::string bad = "a\xC3" "b\xFF";  // a lone lead byte and a byte that never starts a letter
    EXPECT_FALSE(utf8::isValid(bad));
    EXPECT_TRUE(utf8::isValid("São"));
    EXPECT_EQ(utf8::length(bad), 4u);
    EXPECT_EQ(utf8::left(bad, 2), "a\xC3");
    EXPECT_FALSE(utf8::isValid("\xC0\xAF"));  // overlong
}

TEST(Utf8, CaseFoldingCoversPortugueseLetters) {
    EXPECT_EQ(utf8::toLower("SÃO JOÃO ÇÉÊ"), "são joão çéê");
    EXPECT_EQ(utf8::toUpper("ação"), "AÇÃO");
    EXPECT_TRUE(utf8::equalsIgnoreCase("Avenida São João", "AVENIDA SÃO JOÃO"));
    EXPECT_FALSE(utf8::equalsIgnoreCase("Sao", "São"));
}
