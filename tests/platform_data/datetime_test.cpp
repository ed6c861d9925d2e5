/*
 * Checks a date and time value counted in days from 30/12/1899, with the time of day as the
 * fraction. Values are built from parts, day counts, milliseconds or ISO text and must read back
 * the same, while impossible parts and malformed text must throw instead of rolling over. The last
 * test swaps the clock behind now() and today() for the length of a scope, so it depends on the
 * order in which the clock objects are destroyed.
 */
#include <gtest/gtest.h>

#include "platform/data/datetime.h"
#include "platform/data/variant.h"

using platform::DateTime;
using platform::EConvertError;
using platform::ScopedClock;

TEST(DateTime, ZeroIsDayZero30December1899) {
    // A default value equals the real date 30/12/1899, so comparing cannot tell the two apart.
    const DateTime zero;
    EXPECT_EQ(zero.year(), 1899);
    EXPECT_EQ(zero.month(), 12);
    EXPECT_EQ(zero.day(), 30);
    EXPECT_EQ(zero.toDays(), 0.0);
    EXPECT_EQ(DateTime::fromDate(1899, 12, 30), zero);
}

TEST(DateTime, CivilFieldsRoundTripAcrossCenturiesAndLeapDays) {
    struct Case {
        int y, m, d, h, n, s, ms;
        double days;  // days since 30/12/1899 of the date part
        // Counted from Sunday = 1 to Saturday = 7: 25/12/2023, a Monday, gives 2.
        int dow;
    };
    // For 1/3/1900 the count is 2 days to 1 January, 31 for January and 28 for February: 61. A
    // leap February would make it 62.
    const Case cases[] = {
        {1899, 12, 29, 6, 0, 0, 0, -1, 6},       // before the zero day
        {1900, 3, 1, 0, 0, 0, 0, 61, 5},         // 1900 is no leap year (proleptic Gregorian)
        {2000, 2, 29, 23, 59, 59, 999, 36585, 3},
        {2023, 12, 25, 14, 5, 9, 0, 45285, 2},
        {2024, 2, 29, 0, 0, 0, 1, 45351, 5},
        {1, 1, 1, 0, 0, 0, 0, -693593, 2},
        {9999, 12, 31, 12, 0, 0, 0, 2958465, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        const DateTime dt = DateTime::fromDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.ms);
        EXPECT_EQ(dt.year(), c.y);
        EXPECT_EQ(dt.month(), c.m);
        EXPECT_EQ(dt.day(), c.d);
        EXPECT_EQ(dt.hour(), c.h);
        EXPECT_EQ(dt.minute(), c.n);
        EXPECT_EQ(dt.second(), c.s);
        EXPECT_EQ(dt.msec(), c.ms);
        EXPECT_EQ(dt.dayOfWeek(), c.dow);
        EXPECT_EQ(dt.date().toDays(), c.days);
        EXPECT_EQ(DateTime::fromMSecs(dt.toMSecs()), dt);
        EXPECT_EQ(DateTime::fromIso(dt.toIso()), dt);
    }
}

TEST(DateTime, DayCountKeepsPositiveTimeFractionBeforeZero) {
    const DateTime d = DateTime::fromDateTime(1899, 12, 29, 6, 0, 0);
    // The whole part is the day and the fraction's size is the time, even below zero: day -1 at
    // 6:00 is -1 and a quarter, written -1.25. Plain addition would give -0.75.
    EXPECT_DOUBLE_EQ(d.toDays(), -1.25);
    EXPECT_EQ(DateTime::fromDays(-1.25), d);
    EXPECT_EQ(DateTime::fromDays(45285.5), DateTime::fromDateTime(2023, 12, 25, 12, 0, 0));
}

TEST(DateTime, InvalidPartsThrow) {
    EXPECT_THROW(DateTime::fromDate(2024, 2, 30), EConvertError);
    EXPECT_THROW(DateTime::fromDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(DateTime::fromDate(2023, 13, 1), EConvertError);
    // Hour 24 is refused, not read as midnight of the next day.
    EXPECT_THROW(DateTime::fromDateTime(2023, 1, 1, 24, 0, 0), EConvertError);
    EXPECT_TRUE(DateTime::isValidDate(2024, 2, 29));
    EXPECT_FALSE(DateTime::isValidDate(2100, 2, 29));
    EXPECT_FALSE(DateTime::isValidTime(23, 60, 0));
}

TEST(DateTime, ArithmeticAndMidnight) {
    const DateTime d = DateTime::fromDateTime(2023, 12, 31, 23, 30, 0);
    EXPECT_EQ(d.addDays(1), DateTime::fromDateTime(2024, 1, 1, 23, 30, 0));
    // Half an hour after 23:30 crosses day, month and year at once, and lands on a value equal to
    // the bare date.
    EXPECT_EQ(d.addMSecs(30 * 60 * 1000), DateTime::fromDate(2024, 1, 1));
    EXPECT_TRUE(d.hasTime());
    EXPECT_FALSE(d.date().hasTime());
    EXPECT_EQ(d.date(), DateTime::fromDate(2023, 12, 31));
    EXPECT_LT(d.date(), d);
}

TEST(DateTime, IsoText) {
    EXPECT_EQ(DateTime::fromDateTime(2023, 12, 25, 14, 5, 9).toIso(), "2023-12-25 14:05:09");
    // Milliseconds are written only when not zero, padded to three digits.
    EXPECT_EQ(DateTime::fromDateTime(2023, 12, 25, 14, 5, 9, 7).toIso(), "2023-12-25 14:05:09.007");
    // The fraction is read as a decimal, so ".5" means 500 ms, not 5.
    EXPECT_EQ(DateTime::fromIso("2023-12-25T14:05:09.5"),
              DateTime::fromDateTime(2023, 12, 25, 14, 5, 9, 500));
    EXPECT_EQ(DateTime::fromIso("2023-12-25"), DateTime::fromDate(2023, 12, 25));
    // The whole text must match: a trailing space or missing seconds is an error, not a shorter
    // date.
    for (const char* bad : {"", "2023-12-25 ", "2023-02-30", "2023-12-25 24:00:00", "25/12/2023",
                            "2023-12-25 10:00", "2023-12-25x10:00:00"}) {
        EXPECT_THROW(DateTime::fromIso(bad), EConvertError) << bad;
    }
}

TEST(DateTime, ScopedClockFixesNowAndNests) {
    const DateTime fixed = DateTime::fromDateTime(2024, 3, 15, 10, 20, 30);
    {
        ScopedClock clock(fixed);
        EXPECT_EQ(DateTime::now(), fixed);
        EXPECT_EQ(DateTime::today(), DateTime::fromDate(2024, 3, 15));
        {
            ScopedClock inner(fixed.addDays(1));
            EXPECT_EQ(DateTime::now(), fixed.addDays(1));
        }
        // The inner clock's end restores the outer fixed time, not the system clock.
        EXPECT_EQ(DateTime::now(), fixed);
    }
    // Back on the system clock.
    EXPECT_GT(DateTime::now().year(), 2020);
}
