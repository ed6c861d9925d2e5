/*
 * Checks the conversions between numbers, dates and their displayed text in Brazilian form, in
 * both directions. Formatting and parsing read one shared set of regional settings, so a test that
 * changes them first takes a guard that puts them back. Parsing comes in a throwing form, whose
 * message is checked word for word, and a Try form that returns false and leaves its output
 * untouched. Tests whose result depends on today's date fix the clock first.
 */
#include <gtest/gtest.h>

#include "platform/data/format.h"
#include "platform/data/variant.h"

using namespace platform;

namespace {
// Restores the regional settings a test changed.
struct SettingsGuard {
    FormatSettings saved = formatSettings();
    // Runs on every way out of the test, including a failed ASSERT or an exception, so changed
    // separators cannot leak into later tests.
    ~SettingsGuard() { formatSettings() = saved; }
};
}  // namespace

TEST(FormatFloat, PatternsTable) {
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    };
    // In a pattern the comma asks for thousands grouping and the point marks the decimals; the
    // marks printed come from the settings. "0" forces a digit and "#" shows one only if needed,
    // so 0.5 under "#.##" is ",5". Semicolons split positive, negative and zero sections, and a
    // negative section supplies its own sign: -5 becomes "(5,00)".
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", 0.5, "0,50"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
        {"##0.00", 1234.5, "1234,50"},
        {"##0.00", -0.5, "-0,50"},
        {"0.00", 12, "12,00"},
        // Rounding is half away from zero on the value as typed, not on its binary form.
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.015, "1,02"},
        {"0.00", -1.005, "-1,01"},
        {"0.00", 1.004999, "1,00"},
        {"0.00", 9.995, "10,00"},
        {"0.00", 0.125, "0,13"},
        // A value that rounds to zero loses its sign.
        {"0.00", -0.001, "0,00"},
        {"0.00", -0.005, "-0,01"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"000", 7, "007"},
        {"#,##0", 999.5, "1.000"},
        {"#,##0.##", 1234.5, "1.234,5"},
        {"#.##", 0.5, ",5"},
        {"0.0#", 1.234, "1,23"},
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"0.00;-0.00;'zero'", 0, "zero"},
        {"R$ #,##0.00", 10, "R$ 10,00"},
        {"0.00 'kg'", 1.5, "1,50 kg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    }
}

TEST(FormatFloat, ShowsEveryAmountInCentsExactly) {
    for (int cents = -200000; cents <= 200000; ++cents) {
        const double amount = cents / 100.0;
        // The expected text is built from integers, free of floating-point rounding. For -5 cents
        // whole is 0 and frac is 5, so the sign must come from cents to give "-0,05".
        const int whole = std::abs(cents) / 100;
        const int frac = std::abs(cents) % 100;
        const std::string expected = std::string(cents < 0 ? "-" : "") + std::to_string(whole) +
                                     "," + (frac < 10 ? "0" : "") + std::to_string(frac);
        // ASSERT stops at the first mismatch instead of reporting up to 400,001 of them.
        ASSERT_EQ(FormatFloat("0.00", amount), expected);
        // Multiplying and dividing by 3 can shift the last bit of the double, which must not
        // change the text shown.
        ASSERT_EQ(FormatFloat("0.00", amount * 3 / 3), expected);
    }
}

TEST(FormatFloat, FollowsRegionalSeparators) {
    // Must come before the changes, since it saves the settings as they are at this point.
    SettingsGuard guard;
    formatSettings().decimalSeparator = '.';
    formatSettings().thousandSeparator = ',';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), "1,234.50");
    EXPECT_EQ(FloatToStr(1.5), "1.5");
}

TEST(FormatCurrency, BrazilianReal) {
    EXPECT_EQ(FormatCurrency(1234.5), "R$ 1.234,50");
    // The minus goes before the currency symbol, and an amount that rounds to zero has none.
    EXPECT_EQ(FormatCurrency(-1234.5), "-R$ 1.234,50");
    EXPECT_EQ(FormatCurrency(0), "R$ 0,00");
    EXPECT_EQ(FormatCurrency(-0.001), "R$ 0,00");
    EXPECT_EQ(FormatCurrency(0.125), "R$ 0,13");
    EXPECT_EQ(FormatCurrency(1000000), "R$ 1.000.000,00");
}

TEST(FloatToStr, GeneralFormat) {
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are kept, which turns 0.1 + 0.2 into "0,3". Plain notation
    // covers 123456789012345, with 15 digits, while 1e15 needs 16 and switches to an exponent; on
    // the small side 0.0001 stays plain and 0.00001 does not.
    const Case cases[] = {
        {0, "0"},
        {100, "100"},
        {1.5, "1,5"},
        {-1234.5678, "-1234,5678"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-2.5e-7, "-2,5E-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(StrToFloat, ReadsEitherMarkAndRejectsTheRest) {
    struct Good {
        const char* text;
        double value;
    };
    const Good good[] = {{"1,5", 1.5},  {"1.5", 1.5},      {" -2 ", -2},    {"+3", 3},
                         {"1e3", 1000}, {"1,5E2", 150},    {",5", 0.5},     {"0", 0}};
    for (const Good& g : good) EXPECT_DOUBLE_EQ(StrToFloat(g.text), g.value) << g.text;

    // A single comma or point is read as the decimal mark, so grouped text such as "1.234,5" is
    // refused, not guessed at. Infinity, NaN and the overflowing "1e999" are refused as well.
    for (const char* bad : {"", " ", "abc", "1.234,5", "1,2,3", "1.2.3", "+", "-", ",", "1e",
                            "+-1", "inf", "nan", "1e999", "12a", "R$ 5"}) {
        // The 42 shows whether a failed attempt wrote to its output.
        double out = 42;
        EXPECT_FALSE(TryStrToFloat(bad, out)) << bad;
        EXPECT_EQ(out, 42);
        // Written as try and catch because the message matters too: it quotes the text as given,
        // blanks included.
        try {
            StrToFloat(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(bad) + "' is not a valid floating point value");
        }
    }
}

TEST(DateTexts, FormatsAndMidnightRule) {
    const DateTime t = DateTime::fromDateTime(2023, 12, 25, 14, 5, 9, 7);
    EXPECT_EQ(DateToStr(t), "25/12/2023");
    EXPECT_EQ(TimeToStr(t), "14:05:09");
    EXPECT_EQ(DateTimeToStr(t), "25/12/2023 14:05:09");
    // With the time at exactly midnight only the date is printed.
    EXPECT_EQ(DateTimeToStr(t.date()), "25/12/2023");
    // One millisecond past midnight is not midnight.
    EXPECT_EQ(DateTimeToStr(t.date().addMSecs(1)), "25/12/2023 00:00:00");
    EXPECT_EQ(DateToStr(DateTime::fromDate(2024, 1, 2)), "02/01/2024");
}

TEST(DateTexts, FormatDateTimePatterns) {
    // Single-digit parts tell padded codes from unpadded ones: "dd" gives 06 where "d" gives 6.
    const DateTime t = DateTime::fromDateTime(2023, 3, 6, 9, 5, 4, 7);
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"dd/mm/yyyy hh:nn", "06/03/2023 09:05"},
        {"d/m/yy", "6/3/23"},
        {"yyyy-mm-dd", "2023-03-06"},
        {"hh:mm", "09:05"},  // "m" after an hour is minutes
        {"h:n:s.zzz", "9:5:4.007"},
        {"hh'h'nn", "09h05"},
        {"dddd, d 'de' mmmm", "segunda-feira, 6 de março"},
        {"ddd mmm", "seg mar"},
        {"ddddd", "06/03/2023"},
        {"c", "06/03/2023 09:05:04"},
        {"t", "09:05"},
        {"tt", "09:05:04"},
        {"\"dia\" dd", "dia 06"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, t), c.text) << c.pattern;
    // "c" follows the same midnight rule as DateTimeToStr and leaves out the time.
    EXPECT_EQ(FormatDateTime("c", t.date()), "06/03/2023");
}

TEST(DateTexts, SeparatorsComeFromSettings) {
    SettingsGuard guard;
    formatSettings().dateSeparator = '-';
    // The slash in the pattern stands for the date separator, so the result has dashes. Parsing
    // takes the order of the parts from this pattern too, which is why the day-first text below
    // fails.
    formatSettings().shortDateFormat = "yyyy/mm/dd";
    const DateTime d = DateTime::fromDate(2023, 12, 25);
    EXPECT_EQ(DateToStr(d), "2023-12-25");
    EXPECT_EQ(StrToDate("2023-12-25"), d);
    EXPECT_THROW(StrToDate("25/12/2023"), EConvertError);
}

TEST(DateParsing, ValidTexts) {
    // Texts without a full year depend on the current one. With 2024 fixed, "25/12" falls in 2024,
    // "80" reads as 1980 and "73" as 2073, as a hundred-year window opening in 1974 would give. On
    // the real clock these results would drift.
    ScopedClock clock(DateTime::fromDateTime(2024, 6, 1, 8, 0, 0));
    struct Case {
        const char* text;
        DateTime value;
    };
    const Case dates[] = {
        {"25/12/2023", DateTime::fromDate(2023, 12, 25)},
        {" 1/2/2024 ", DateTime::fromDate(2024, 2, 1)},
        {"29/02/2024", DateTime::fromDate(2024, 2, 29)},
        {"25/12/23", DateTime::fromDate(2023, 12, 25)},
        {"25/12/80", DateTime::fromDate(1980, 12, 25)},
        {"25/12/73", DateTime::fromDate(2073, 12, 25)},
        {"25/12", DateTime::fromDate(2024, 12, 25)},
    };
    for (const Case& c : dates) EXPECT_EQ(StrToDate(c.text), c.value) << c.text;

    const Case dateTimes[] = {
        {"25/12/2023 14:05:09", DateTime::fromDateTime(2023, 12, 25, 14, 5, 9)},
        {"25/12/2023 14:05", DateTime::fromDateTime(2023, 12, 25, 14, 5, 0)},
        {"25/12/2023  23:59:59.5", DateTime::fromDateTime(2023, 12, 25, 23, 59, 59, 500)},
        {"25/12/2023", DateTime::fromDate(2023, 12, 25)},
    };
    for (const Case& c : dateTimes) EXPECT_EQ(StrToDateTime(c.text), c.value) << c.text;

    // A time alone sits on day zero, so its milliseconds count from midnight: 14:05 is 845
    // minutes, or 50,700,000 ms.
    EXPECT_EQ(StrToTime("14:05").toMSecs(), (14 * 60 + 5) * 60'000);
    EXPECT_EQ(StrToTime("00:00:01").toMSecs(), 1000);
}

TEST(DateParsing, InvalidTextsGiveClearErrors) {
    struct Case {
        // One signature for the three parsers lets a single table show that each names its own
        // kind in the error: "31/02/2024" is an invalid date to one and an invalid date and time
        // to another.
        std::function<DateTime(const std::string&)> parse;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {StrToDate, "31/02/2024", "'31/02/2024' is not a valid date"},
        {StrToDate, "29/02/2023", "'29/02/2023' is not a valid date"},
        {StrToDate, "00/01/2024", "'00/01/2024' is not a valid date"},
        {StrToDate, "25-12-2023", "'25-12-2023' is not a valid date"},
        {StrToDate, "25/12/2023 10:00", "'25/12/2023 10:00' is not a valid date"},
        {StrToDate, "25/12/20231", "'25/12/20231' is not a valid date"},
        {StrToDate, "", "'' is not a valid date"},
        {StrToTime, "25:00", "'25:00' is not a valid time"},
        {StrToTime, "14:60", "'14:60' is not a valid time"},
        {StrToTime, "14", "'14' is not a valid time"},
        {StrToDateTime, "25/12/2023 25:00:00", "'25/12/2023 25:00:00' is not a valid date and time"},
        {StrToDateTime, "31/02/2024", "'31/02/2024' is not a valid date and time"},
        {StrToDateTime, "25/12/2023 14:05:09 x", "'25/12/2023 14:05:09 x' is not a valid date and time"},
        {StrToDateTime, "25/12/202314:05", "'25/12/202314:05' is not a valid date and time"},
    };
    for (const Case& c : cases) {
        try {
            c.parse(c.text);
            // Reached only if the parser accepted the text, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A valid date is set beforehand to show that neither failure writes to it, not even the
    // second, where the date half alone is valid.
    DateTime out = DateTime::fromDate(2000, 1, 1);
    EXPECT_FALSE(TryStrToDate("31/02/2024", out));
    EXPECT_FALSE(TryStrToDateTime("25/12/2023 25:00:00", out));
    EXPECT_EQ(out, DateTime::fromDate(2000, 1, 1));
}
