/*
 * Fixes the contract of a value that can hold several kinds of data: which kind a constructor
 * yields, what a conversion returns or refuses, and when two values are equal. In the scalar
 * conversions null gives the target's empty or zero value, while text has to parse as a whole or
 * EConvertError is thrown. The wording used for a value of the wrong kind matches what describe()
 * returns. The last test covers copying, moving and indexing of arrays.
 */
#include <gtest/gtest.h>

#include "platform/data/datapacket.h"
#include "platform/data/variant.h"

using platform::DataPacket;
using platform::DateTime;
using platform::EConvertError;
using platform::Variant;
using platform::VariantArray;
using platform::VarType;

namespace {
// Returns the message so that a table of cases can compare it as plain text. A call that does not
// throw yields a marker matching no expected message, and an exception of another type passes
// through and fails the test.
std::string convertError(const std::function<void()>& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no error)";
}
}  // namespace

TEST(Variant, KindsOfConstruction) {
    EXPECT_EQ(Variant().type(), VarType::Unassigned);
    EXPECT_EQ(Variant::null().type(), VarType::Null);
    EXPECT_EQ(Variant(true).type(), VarType::Boolean);
    EXPECT_EQ(Variant(5).type(), VarType::Integer);
    // Every integer width must land on the one Integer kind; the same holds for int and long long.
    EXPECT_EQ(Variant(size_t{5}).type(), VarType::Integer);
    EXPECT_EQ(Variant(5LL).type(), VarType::Integer);
    EXPECT_EQ(Variant(1.5).type(), VarType::Real);
    EXPECT_EQ(Variant("a").type(), VarType::Text);
    EXPECT_EQ(Variant(DateTime()).type(), VarType::DateTime);
    EXPECT_EQ(Variant(DataPacket()).type(), VarType::Packet);
    EXPECT_EQ(Variant::array(3).type(), VarType::Array);
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant::null().isEmpty());
    // Empty text is a real value; only unassigned and null count as empty.
    EXPECT_FALSE(Variant("").isEmpty());
}

TEST(Variant, TextConversions) {
    const DateTime xmas = DateTime::fromDateTime(2023, 12, 25, 14, 5, 9);
    struct Case {
        Variant v;
        std::string text;
    };
    // Reals are written with a decimal comma. In binary, 0.1 + 0.2 is slightly more than 0.3, so
    // the expected "0,3" requires rounding away the last digits. A date-time at midnight is
    // written without its time part.
    const Case cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-42), "-42"},
        {Variant(1234.5), "1234,5"},
        {Variant(0.1 + 0.2), "0,3"},
        {Variant("São João"), "São João"},
        {Variant(xmas), "25/12/2023 14:05:09"},
        {Variant(xmas.date()), "25/12/2023"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.v.asString(), c.text) << c.v.describe();
}

TEST(Variant, NumberConversions) {
    struct Case {
        Variant v;
        double real;
        int64_t integer;
    };
    // Reals are cut toward zero, so -2.9 gives -2, not -3. A date-time converts to a day count
    // with the time as a fraction: 1 January 1900 is day 2 and noon adds 0.5, hence 2.5, and 2 as
    // an integer.
    const Case cases[] = {
        {Variant(), 0, 0},           {Variant::null(), 0, 0},    {Variant(true), 1, 1},
        {Variant(7), 7, 7},          {Variant(2.9), 2.9, 2},     {Variant(-2.9), -2.9, -2},
        {Variant("12"), 12, 12},     {Variant(" 12 "), 12, 12},  {Variant("-3"), -3, -3},
        {Variant(DateTime::fromDateTime(1900, 1, 1, 12, 0, 0)), 2.5, 2},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.v.asFloat(), c.real) << c.v.describe();
        EXPECT_EQ(c.v.asInteger(), c.integer) << c.v.describe();
    }
    // Either decimal mark reads as a real, never as an integer.
    EXPECT_DOUBLE_EQ(Variant("1,5").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(Variant("1.5").asFloat(), 1.5);
    EXPECT_THROW(Variant("1,5").asInteger(), EConvertError);
}

TEST(Variant, BooleanConversions) {
    EXPECT_TRUE(Variant("TRUE").asBoolean());
    EXPECT_TRUE(Variant("true").asBoolean());
    EXPECT_FALSE(Variant("False").asBoolean());
    EXPECT_TRUE(Variant("1").asBoolean());
    EXPECT_FALSE(Variant("0").asBoolean());
    // Any nonzero number is true, not just 1.
    EXPECT_TRUE(Variant(-1).asBoolean());
    EXPECT_FALSE(Variant(0.0).asBoolean());
    EXPECT_FALSE(Variant::null().asBoolean());
}

TEST(Variant, DateTimeConversions) {
    EXPECT_EQ(Variant("25/12/2023").asDateTime(), DateTime::fromDate(2023, 12, 25));
    EXPECT_EQ(Variant("25/12/2023 14:05").asDateTime(),
              DateTime::fromDateTime(2023, 12, 25, 14, 5, 0));
    // Databases give ISO text back.
    EXPECT_EQ(Variant("2023-12-25 14:05:09").asDateTime(),
              DateTime::fromDateTime(2023, 12, 25, 14, 5, 9));
    // The reverse of the day count above: 45285 is 25 December 2023 and .5 is noon.
    EXPECT_EQ(Variant(45285.5).asDateTime(), DateTime::fromDateTime(2023, 12, 25, 12, 0, 0));
    EXPECT_EQ(Variant::null().asDateTime(), DateTime());
}

TEST(Variant, ImpossibleConversionsNameTheValue) {
    struct Case {
        std::function<void()> f;
        std::string message;
    };
    // Two forms of message appear. Text that does not parse is quoted alone with the expected
    // format, while a kind that has no such conversion is shown as value and kind. Empty text is
    // refused as a number although null gives 0. "1.234,5" fails because thousands separators are
    // not accepted, and the twenty-digit number fails because it exceeds 64 bits.
    const Case cases[] = {
        {[] { (void)Variant("abc").asFloat(); }, "'abc' is not a valid floating point value"},
        {[] { (void)Variant("").asFloat(); }, "'' is not a valid floating point value"},
        {[] { (void)Variant("1.234,5").asFloat(); }, "'1.234,5' is not a valid floating point value"},
        {[] { (void)Variant("12a").asInteger(); }, "'12a' is not a valid integer value"},
        {[] { (void)Variant("99999999999999999999").asInteger(); },
         "'99999999999999999999' is not a valid integer value"},
        {[] { (void)Variant("sim").asBoolean(); }, "'sim' is not a valid Boolean value"},
        {[] { (void)Variant("31/02/2024").asDateTime(); }, "'31/02/2024' is not a valid date and time"},
        {[] { (void)Variant(1e300).asInteger(); }, "1E300 (real) is out of the integer range"},
        {[] { (void)Variant(5).asPacket(); }, "Cannot convert 5 (integer) to a data packet"},
        {[] { (void)Variant("x").asArray(); }, "Cannot convert 'x' (text) to an array"},
        {[] { (void)Variant::array(2).asString(); }, "Cannot convert 2 elements (array) to text"},
        {[] { (void)Variant(true).asDateTime(); }, "Cannot convert True (Boolean) to a date-time"},
    };
    for (const Case& c : cases) EXPECT_EQ(convertError(c.f), c.message);
}

TEST(Variant, Describe) {
    EXPECT_EQ(Variant("abc").describe(), "'abc' (text)");
    EXPECT_EQ(Variant(12).describe(), "12 (integer)");
    EXPECT_EQ(Variant(1.5).describe(), "1,5 (real)");
    EXPECT_EQ(Variant().describe(), "unassigned");
    EXPECT_EQ(Variant::null().describe(), "null");
    // Date-times are quoted like text, whereas numbers are not.
    EXPECT_EQ(Variant(DateTime::fromDate(2024, 1, 2)).describe(), "'02/01/2024' (date-time)");
}

TEST(Variant, Equality) {
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant(1.0), Variant(int64_t{1}));
    EXPECT_NE(Variant(1), Variant(1.5));
    // Only integers and reals compare across kinds; text and Booleans never equal a number, even
    // where a conversion would give the same value.
    EXPECT_NE(Variant(1), Variant("1"));
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_NE(Variant(true), Variant(1));
    // Arrays compare element by element under the same rule, so 1 matches 1.0 inside them too.
    EXPECT_EQ(Variant(VariantArray{1, "a"}), Variant(VariantArray{1.0, "a"}));
    EXPECT_NE(Variant(VariantArray{1, "a"}), Variant(VariantArray{1, "b"}));
    // The integer is 2^53 + 1, which a double cannot hold. Converting it to real before comparing
    // would round it to 2^53 and wrongly report equality.
    EXPECT_NE(Variant(int64_t{9007199254740993}), Variant(9007199254740992.0));
}

TEST(Variant, ArraysHaveValueSemantics) {
    Variant a = Variant::array(2);
    a[0] = 1;
    a[1] = VariantArray{"inner"};
    // The copy must be deep: the writes through b below, including the one into the nested array,
    // may not reach a.
    Variant b = a;
    b[0] = 2;
    b[1][0] = "changed";
    EXPECT_EQ(a[0].asInteger(), 1);
    EXPECT_EQ(a[1][0].asString(), "inner");
    Variant c;
    c = b;
    c.asArray().push_back(3);
    EXPECT_EQ(b.asArray().size(), 2u);
    EXPECT_EQ(c.asArray().size(), 3u);
    // Reading past the end throws instead of growing the array.
    EXPECT_THROW((void)a[2], std::out_of_range);
    // Assigning an element of an array to the array itself is safe.
    a = a[1];
    EXPECT_EQ(a[0].asString(), "inner");
    Variant moved = std::move(b);
    // The moved-from value is reset to unassigned, a firmer promise than the unspecified state
    // that the standard library usually leaves.
    EXPECT_TRUE(b.isUnassigned());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved[1][0].asString(), "changed");
}
