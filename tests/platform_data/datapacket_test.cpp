/*
 * Checks the packet of typed fields and rows: lookup by name, refusal of malformed shapes, sharing
 * between copies and the text names of field types. Most cases start from one small two-field
 * packet, built afresh on each call, so equality between two of them can only come from content.
 */
#include <gtest/gtest.h>

#include "platform/data/datapacket.h"

using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

namespace {
DataPacket sample() {
    // The second row gives one value for two fields, which is allowed and leaves VRSALDO null
    // there.
    return DataPacket({{"CDCONSUMIDOR", FieldType::String, 10, "Código", true},
                       {"VRSALDO", FieldType::Float, 0, "", false}},
                      {{Variant("5"), Variant(10.5)}, {Variant("7")}});
}
}  // namespace

TEST(DataPacket, FieldsRowsAndLookup) {
    const DataPacket p = sample();
    EXPECT_EQ(p.fieldCount(), 2u);
    // Lookup ignores case but needs the whole name: the shortened "VRSALD" gives -1.
    EXPECT_EQ(p.fieldIndex("vrsaldo"), 1);
    EXPECT_EQ(p.fieldIndex("VRSALD"), -1);
    EXPECT_EQ(p.field(0).displayLabel, "Código");
    EXPECT_FALSE(p.field(1).visible);
    EXPECT_EQ(p.rowCount(), 2u);
    EXPECT_EQ(p.value(0, "VrSaldo").asFloat(), 10.5);
    EXPECT_TRUE(p.value(1, "VRSALDO").isNull());  // missing trailing values are null
    EXPECT_THROW((void)p.value(0, "NOPE"), std::out_of_range);
    EXPECT_THROW((void)p.value(2, "VRSALDO"), std::out_of_range);
    EXPECT_THROW((void)p.field(2), std::out_of_range);
}

TEST(DataPacket, RefusesMalformedShapes) {
    const auto field = [](const char* name) {
        FieldDef f;
        f.name = name;
        return f;
    };
    // A row may be shorter than the field list but not longer. Since lookup ignores case, "A" and
    // "a" count as duplicates.
    EXPECT_THROW(DataPacket({field("A")}, {{Variant(1), Variant(2)}}), std::invalid_argument);
    EXPECT_THROW(DataPacket({field("A"), field("a")}, {}), std::invalid_argument);
    EXPECT_THROW(DataPacket({field("")}, {}), std::invalid_argument);
}

TEST(DataPacket, CopiesShareAndCompareByValue) {
    const DataPacket a = sample();
    const DataPacket b = a;
    // Equal addresses show that a copy shares its rows instead of duplicating them.
    EXPECT_EQ(&a.rows(), &b.rows());
    EXPECT_EQ(a, sample());
    EXPECT_NE(a, DataPacket());
    EXPECT_EQ(DataPacket(), DataPacket({}, {}));
    // A packet inside a variant compares by content too.
    EXPECT_EQ(Variant(a), Variant(sample()));
}

TEST(DataPacket, FieldTypeNames) {
    for (FieldType t : {FieldType::String, FieldType::Integer, FieldType::Float,
                        FieldType::Boolean, FieldType::DateTime}) {
        EXPECT_EQ(platform::fieldTypeFromName(platform::fieldTypeName(t)), t);
    }
    EXPECT_EQ(platform::fieldTypeFromName("DateTime"), FieldType::DateTime);
    EXPECT_EQ(platform::fieldTypeFromName("text"), std::nullopt);
    EXPECT_STREQ(platform::fieldTypeName(FieldType::Float), "float");
}
