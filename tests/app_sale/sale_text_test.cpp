/*
 * Checks, through tables of cases, how text is folded for searching and how a typed quantity is
 * read and written back.
 */
#include "app/sale/sale_text.h"

#include <gtest/gtest.h>

namespace {

// Folding touches accents and case only: commas, hyphens, digits, dots and blanks stay, so
// "X-Burguer 2" is still found by its hyphen.
TEST(SaleText, FoldsAccentsAndCase) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Açaí na Tigela", "acai na tigela"},
        {"PÃO DE QUEIJO", "pao de queijo"},
        {"Água com Gás", "agua com gas"},
        {"Petit Gâteau", "petit gateau"},
        {"Brócolis, Pequeno & Cia.", "brocolis, pequeno & cia."},
        {"X-Burguer 2", "x-burguer 2"},
        {"ÉÊÈËÍÓÔÕÚÜÇÑ", "eeeeiooouucn"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(app::foldForSearch(c.text), c.folded) << c.text;
}

TEST(SaleText, ReadsQuantitiesAsTyped) {
    // Comma and dot both mark decimals, with digits needed on each side and no sign or exponent.
    // 9999 and 0,125 pass, while 10000 and 1,2345 are refused. Amounts of money are read
    // differently: parseCents takes ",5".
    const struct {
        const char* text;
        double quantity;  // 0: refused
    } cases[] = {
        {"1", 1},         {"2", 2},  {"0,5", 0.5}, {"1.25", 1.25}, {" 3 ", 3},    {"9999", 9999},
        {"0,125", 0.125}, {"0", 0},  {"", 0},      {"-1", 0},      {"1,2345", 0}, {"10000", 0},
        {"1,", 0},        {",5", 0}, {"1,2,3", 0}, {"dois", 0},    {"1e3", 0},
    };
    for (const auto& c : cases) {
        const auto q = app::parseQuantity(c.text);
        // Zero can stand for "refused" in the table because a typed "0" is itself refused.
        if (c.quantity == 0) {
            EXPECT_FALSE(q.has_value()) << c.text;
        } else {
            ASSERT_TRUE(q.has_value()) << c.text;
            EXPECT_DOUBLE_EQ(*q, c.quantity) << c.text;
        }
    }
    // Whole quantities are written without decimals, and fractions with a comma.
    EXPECT_EQ(app::quantityText(2), "2");
    EXPECT_EQ(app::quantityText(0.5), "0,5");
}

}  // namespace
