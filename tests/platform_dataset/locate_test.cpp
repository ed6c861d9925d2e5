/*
 * Checks how locate() moves a dataset's cursor to the first row whose key fields match. The
 * fixture loads the four-row packet from history() into ds, and its afterScroll hook appends each
 * new recNo() to scrolls, so a test can see both where the cursor stands and whether the hook
 * fired. Row numbers count from 1.
 */
#include <gtest/gtest.h>

#include "consumers.h"
#include "platform/data/clientdataset.h"

using namespace platform;

namespace {

// Order "0000000002" stands in rows 2 and 3, so only CDFILIAL tells them apart. NRCOMANDA mixes
// letter case so that exact and case-insensitive searches give different answers.
DataPacket history() {
    const auto row = [](const char* branch, const char* order, const char* tab) {
        return Row{Variant(branch), Variant(order), Variant(tab)};
    };
    return DataPacket({{"CDFILIAL", FieldType::String, 4, "", true},
                       {"NRVENDAREST", FieldType::String, 10, "", true},
                       {"NRCOMANDA", FieldType::String, 250, "", true}},
                      {row("0001", "0000000003", "ab3"), row("0001", "0000000002", "AB2"),
                       row("0002", "0000000002", "x"), row("0001", "0000000001", "ab1")});
}

class Locate : public ::testing::Test {
protected:
    void SetUp() override {
        ds.name = "cdsHistoricoVendas";
        ds.setData(history());
        // Set after setData(), so nothing that loading does to the cursor gets into scrolls.
        ds.afterScroll = [this](ClientDataSet& d) { scrolls.push_back(d.recNo()); };
    }
    ClientDataSet ds;
    std::vector<int> scrolls;
};

}  // namespace

TEST_F(Locate, TwoKeysMoveToTheFirstMatchAndScroll) {
    EXPECT_TRUE(ds.locate("CDFILIAL;NRVENDAREST", Variant(VariantArray{"0002", "0000000002"})));
    EXPECT_EQ(ds.recNo(), 3);
    // The blank after the semicolon is not part of the field name.
    EXPECT_TRUE(ds.locate("CDFILIAL; NRVENDAREST", Variant(VariantArray{"0001", "0000000002"}),
                          {.caseInsensitive = true}));
    EXPECT_EQ(ds.recNo(), 2);
    // A locate that lands on the current row is still a row change.
    EXPECT_TRUE(ds.locate("CDFILIAL;NRVENDAREST", Variant(VariantArray{"0001", "0000000002"})));
    EXPECT_EQ(scrolls, (std::vector<int>{3, 2, 2}));
}

TEST_F(Locate, NoMatchLeavesTheCursorAndFiresNothing) {
    ds.setRecNo(2);
    // Drops whatever setRecNo() recorded, leaving only what the failed searches would add.
    scrolls.clear();
    EXPECT_FALSE(ds.locate("CDFILIAL;NRVENDAREST", Variant(VariantArray{"0003", "0000000002"})));
    EXPECT_FALSE(ds.locate("NRCOMANDA", Variant("AB3")));  // exact unless asked otherwise
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(Locate, CaseInsensitiveAndPartialKeys) {
    EXPECT_TRUE(ds.locate("NRCOMANDA", Variant("AB3"), {.caseInsensitive = true}));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ds.locate("nrcomanda", Variant("ab2"), {.caseInsensitive = true}));
    EXPECT_EQ(ds.recNo(), 2);
    // The cursor is on row 2, yet row 1 ("ab3") is found: the search starts at the top, not at the
    // current row.
    EXPECT_TRUE(ds.locate("NRCOMANDA", Variant("ab"), {.partialKey = true}));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_FALSE(ds.locate("NRCOMANDA", Variant("abc"), {.partialKey = true}));

    ClientDataSet people;
    people.setData(consumerPacket());
    EXPECT_TRUE(people.locate("NMCONSUMIDOR", Variant("JOÃO DA SILVA"), {.caseInsensitive = true}));
    EXPECT_EQ(people.recNo(), 1);
    EXPECT_FALSE(people.locate("NMCONSUMIDOR", Variant("JOÃO DA SILVA")));
}

TEST_F(Locate, TypedAndNullKeys) {
    ClientDataSet people;
    people.setData(consumerPacket());
    EXPECT_TRUE(people.locate("VRTXENTREGA", Variant("7,5")));  // read as the field's type
    EXPECT_EQ(people.recNo(), 2);
    EXPECT_TRUE(people.locate("VRTXENTREGA", Variant::null()));
    EXPECT_EQ(people.recNo(), 3);
    EXPECT_FALSE(people.locate("VRTXENTREGA", Variant("abc")));  // unreadable key: no match
    EXPECT_TRUE(people.locate("CDCONSUMIDOR;CDCLIENTE", Variant(VariantArray{"5", "2"})));
    EXPECT_EQ(people.recNo(), 5);
}

TEST_F(Locate, MisuseIsAClearError) {
    // In turn: an unknown field, one value for two fields, and no field at all.
    EXPECT_THROW(ds.locate("CDFILIAL;NOPE", Variant(VariantArray{"1", "2"})), EDataSetError);
    EXPECT_THROW(ds.locate("CDFILIAL;NRVENDAREST", Variant("0001")), EDataSetError);
    EXPECT_THROW(ds.locate("", Variant("0001")), EDataSetError);
    // Never given a packet, so there are no rows or fields to search.
    ClientDataSet closed;
    EXPECT_THROW(closed.locate("A", Variant("1")), EDataSetError);
}
