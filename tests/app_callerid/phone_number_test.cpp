/*
 * Checks how a raw caller text becomes digits and how those digits are shown to people.
 * callerDigits() reduces a text to area code and number, or to an empty string when it isn't a
 * telephone number; displayPhone() and callNotice() take digits already reduced.
 */
#include "app/callerid/phone_number.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>


namespace callerid {
namespace {

struct DigitsCase {
    const char* raw;
    const char* digits;  // "" when not a telephone number
};

class CallerDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(CallerDigitsTest, ReducesToAreaCodeAndNumber) {
    EXPECT_EQ(callerDigits(QString::fromUtf8(GetParam().raw)), QString::fromUtf8(GetParam().digits))
        << GetParam().raw;
}

// Length decides what a prefix means. 13 or 12 digits starting with 55 lose it, leaving 11 or 10;
// 12 digits starting with 0 lose the 0, while at 11 digits the 0 stays. Eight digits pass without
// area code, seven don't. A foreign character rejects the whole text instead of being skipped, so
// "1198765x4321" doesn't turn into a shorter number.
INSTANTIATE_TEST_SUITE_P(
    Table, CallerDigitsTest,
    ::testing::Values(DigitsCase{"11987654321", "11987654321"},
                      DigitsCase{"1130305050", "1130305050"},
                      DigitsCase{"(11) 98765-4321", "11987654321"},
                      DigitsCase{"+55 11 98765-4321", "11987654321"},
                      DigitsCase{"5511987654321", "11987654321"},  // country code, mobile
                      DigitsCase{"551130305050", "1130305050"},    // country code, landline
                      DigitsCase{"011987654321", "11987654321"},   // trunk prefix
                      DigitsCase{"08001234567", "08001234567"},    // 11 digits: the 0 is part of it
                      DigitsCase{"30305050", "30305050"},          // without area code
                      DigitsCase{"201", ""},                       // an extension
                      DigitsCase{"1198765", ""},
                      DigitsCase{"123456789012", ""},    // neither 55 nor 0
                      DigitsCase{"55119876543210", ""},  // 14 digits
                      DigitsCase{"", ""}, DigitsCase{"<unknown>", ""}, DigitsCase{"anonymous", ""},
                      DigitsCase{"1198765x4321", ""},  // garbled
                      DigitsCase{"11987654321\xc3\xa9", ""}));

// The last four digits follow the hyphen, so 11 digits split 2-5-4 and 10 split 2-4-4. Other
// lengths, here 8 and 9, come back unchanged.
TEST(DisplayPhone, TenAndElevenDigitsAreFormattedOthersKept) {
    EXPECT_EQ(displayPhone("11987654321"), "(11)98765-4321");
    EXPECT_EQ(displayPhone("1130305050"), "(11)3030-5050");
    EXPECT_EQ(displayPhone("30305050"), "30305050");
    EXPECT_EQ(displayPhone("119876543"), "119876543");
}

// The name is optional; without it the notice ends after the number, with no dash left hanging.
TEST(CallNotice, NamesTheConsumerWhenKnown) {
    EXPECT_EQ(callNotice("11987654321"), "chamada de (11)98765-4321");
    EXPECT_EQ(callNotice("1130305050", QStringLiteral("Maria Aparecida")),
              QStringLiteral("chamada de (11)3030-5050 — Maria Aparecida"));
    EXPECT_EQ(callNotice("30305050"), "chamada de 30305050");
}

}  // namespace
}  // namespace callerid
