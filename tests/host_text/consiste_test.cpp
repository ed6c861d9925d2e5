/*
 * Checks the small text and money helpers that codes, amounts and receipt lines are built with.
 * Widths are counted in characters rather than bytes, so accented Portuguese text is mixed into
 * the cases. Numbers and other text are fitted to a width by different rules, and amounts are cut
 * to cents without being changed by binary rounding noise. The helpers are plain functions without
 * shared state, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/consiste.h"
#include "platform/data/utf8.h"

using namespace host;
using platform::Variant;

TEST(EmptyString, BlanksCountAsEmpty) {
    for (const char* t : {"", " ", "  ", "\t", " \r\n "}) EXPECT_TRUE(EmptyString(t)) << t;
    for (const char* t : {"a", " 0", "ã", ".  "}) EXPECT_FALSE(EmptyString(t)) << t;
}

TEST(SoNumerosStr, KeepsOnlyDigits) {
    EXPECT_EQ(SoNumerosStr("(11) 9876-5432"), "1198765432");
    // The ordinal sign and the superscript two look like digits but do not count as such, which
    // leaves the 1.
    EXPECT_EQ(SoNumerosStr("São Paulo 1º andar ²"), "1");
    EXPECT_EQ(SoNumerosStr(""), "");
    EXPECT_EQ(SoNumerosStr("abc"), "");
}

// The result is a Variant, so the two choices may have different types, and one of them may be
// null.
TEST(Iif, ChoosesByCondition) {
    EXPECT_EQ(iif(true, "T", 5).asString(), "T");
    EXPECT_EQ(iif(false, "T", 5).asInteger(), 5);
    EXPECT_TRUE(iif(false, 1, Variant::null()).isNull());
}

TEST(Ajusta, Table) {
    struct Case {
        const char* text;
        int width;
        const char* result;
    };
    // A whole number is stripped of outer blanks and filled with zeros on the left, after any
    // minus sign: "-5" in 4 gives "-005". Other text is filled with blanks on the right or cut. A
    // number too wide for the field comes back whole, since cutting 12345 to 4 digits would make
    // it a different number.
    const Case cases[] = {
        {"30", 4, "0030"},
        {"1", 10, "0000000001"},
        {"0000000001", 10, "0000000001"},
        {"12", 3, "012"},
        {"", 4, "0000"},
        {" 45 ", 4, "0045"},
        {"-5", 4, "-005"},
        {"00030", 4, "0030"},         // only leading zeros are dropped
        {"12345", 4, "12345"},        // never turned into another number
        {"1000", 3, "1000"},
        {"AB", 4, "AB  "},
        {"São João", 3, "São"},       // cut by characters
        {"São", 5, "São  "},
        {"1,5", 5, "1,5  "},
        {"30", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ajusta(c.text, c.width), c.result) << "'" << c.text << "' " << c.width;
    }
}

TEST(Ajusta, ResultHasTheWidthInCharacters) {
    for (const char* t : {"São João da Barra", "ação", "7", "", "Ç"}) {
        EXPECT_EQ(platform::utf8::length(Ajusta(t, 6)), 6u) << t;
        // A cut at 2 bytes would split the ç of "ação"; a cut at 2 characters leaves "aç", which
        // is valid.
        EXPECT_TRUE(platform::utf8::isValid(Ajusta(t, 2))) << t;
    }
}

TEST(Trunc2, CutsTowardZeroWithoutLosingACent) {
    struct Case {
        double value;
        double result;
    };
    // In binary 0.29 * 100 is slightly below 29, so a plain cut would give 0.28. Real fractions of
    // a cent still go: 10 * 29.99 / 100 is 2.999 and becomes 2.99.
    const Case cases[] = {
        {0.29, 0.29},     {1.15, 1.15},       {10.004, 10.00},    {-1.239, -1.23},
        {2.675, 2.67},    {0.1 * 3, 0.3},     {0.1 * 30, 3.0},    {19.99, 19.99},
        {1.999, 1.99},    {-0.005, 0.0},      {0, 0},             {123456.789, 123456.78},
        {4.35 * 100 / 100, 4.35},             {0.57 * 100 / 100, 0.57},
        {10 * 29.99 / 100, 2.99},             {1e15, 1e15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trunc2(c.value), c.result) << c.value;
    }
    // -0.0 compares equal to 0.0, so the table cannot tell them apart. The sign is checked
    // separately.
    EXPECT_FALSE(std::signbit(Trunc2(-0.001)));
    EXPECT_TRUE(std::isnan(Trunc2(NAN)));
}

TEST(ReceiptText, ReplicateCentralizaTamFixoR) {
    EXPECT_EQ(Replicate("-", 38), std::string(38, '-'));
    EXPECT_EQ(Replicate("ab", 3), "ababab");
    EXPECT_EQ(Replicate("x", 0), "");
    EXPECT_EQ(Replicate("x", -2), "");

    const std::string title = Centraliza("Adiantamento da encomenda", 38);
    // The title has 25 characters, which leaves 13 blanks in 38: 6 go left and the odd one goes
    // right, making 7.
    EXPECT_EQ(title, std::string(6, ' ') + "Adiantamento da encomenda" + std::string(7, ' '));
    EXPECT_EQ(Centraliza("São", 6), " São  ");
    EXPECT_EQ(Centraliza("longer", 3), "longer");

    EXPECT_EQ(TamFixoR("R$5,00", 7), " R$5,00");
    EXPECT_EQ(TamFixoR("Ação", 6), "  Ação");
    // An amount wider than the field is printed whole, never cut.
    EXPECT_EQ(TamFixoR("R$1.234,50", 7), "R$1.234,50");
}

TEST(Trunc2, KeepsEveryAmountInCents) {
    // Every amount that is already whole cents comes back unchanged, also after
    // a round trip through arithmetic that leaves binary noise.
    for (int cents = -200000; cents <= 200000; ++cents) {
        const double amount = cents / 100.0;
        ASSERT_EQ(Trunc2(amount), amount) << cents;
        ASSERT_EQ(Trunc2(amount * 3 / 3), amount) << cents;
    }
}
