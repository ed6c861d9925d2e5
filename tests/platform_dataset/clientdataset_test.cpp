#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

using namespace platform;

namespace {

// Reads one field of every row through the cursor, as callers walk a data set.
std::vector<std::string> column(ClientDataSet& ds, const std::string& field) {
    std::vector<std::string> out;
    for (ds.first(); !ds.eof(); ds.next()) out.push_back(ds.fieldByName(field).asString());
    return out;
}

void addRow(ClientDataSet& ds, const std::string& code, const std::string& name) {
    ds.append();
    ds.fieldByName("IDORIGEMPED").setAsString(code);
    ds.fieldByName("NMORIGEMPED").setAsString(name);
    ds.post();
}

class Origins : public ::testing::Test {
protected:
    void SetUp() override {
        ds.name = "cdsOrigensPedidos";
        ds.addFieldDef("IDORIGEMPED", FieldType::String, 7);
        ds.addFieldDef("NMORIGEMPED", FieldType::String, 20, "Origem");
        ds.createDataSet();
    }
    ClientDataSet ds;
};

}  // namespace

TEST_F(Origins, CursorWalksRowsWithEofAndBof) {
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.bof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.fieldByName("IDORIGEMPED").isNull());

    addRow(ds, "DLV_QOR", "Qor");
    addRow(ds, "DLV_IFO", "iFood");
    addRow(ds, "DLV_ANT", "Anota Ai");
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(column(ds, "IDORIGEMPED"), (std::vector<std::string>{"DLV_QOR", "DLV_IFO", "DLV_ANT"}));

    ds.first();
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    ds.prior();  // already first: stays, bof
    EXPECT_EQ(ds.recNo(), 1);
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName("NMORIGEMPED").asString(), "Anota Ai");
    ds.next();  // already last: stays, eof
    EXPECT_EQ(ds.recNo(), 3);
    ds.prior();
    EXPECT_FALSE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    ds.setRecNo(1);
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "DLV_QOR");
    EXPECT_EQ(ds.valueAt(2, 1).asString(), "Anota Ai");
    EXPECT_EQ(ds.fieldByName("NMORIGEMPED").displayLabel(), "Origem");
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").displayLabel(), "IDORIGEMPED");
}

// Rows inserted one after another at the current row read in reverse order
// (origin list, payment forms, payment grid).
TEST_F(Origins, InsertAtCurrentRowReadsInReverseOrder) {
    for (const char* code : {"DLV_IFO", "DLV_PJA", "DLV_SIT", "DLV_ANT"}) {
        ds.insert();
        ds.fieldByName("IDORIGEMPED").setAsString(code);
        ds.post();
    }
    EXPECT_EQ(column(ds, "IDORIGEMPED"),
              (std::vector<std::string>{"DLV_ANT", "DLV_SIT", "DLV_PJA", "DLV_IFO"}));

    // Insert in the middle: the new row stands before the current one and becomes current.
    ds.setRecNo(2);
    ds.insert();
    ds.fieldByName("IDORIGEMPED").setAsString("NEW");
    ds.post();
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(column(ds, "IDORIGEMPED"),
              (std::vector<std::string>{"DLV_ANT", "NEW", "DLV_SIT", "DLV_PJA", "DLV_IFO"}));
}

TEST_F(Origins, EditPostCancelAndDelete) {
    addRow(ds, "A", "one");
    addRow(ds, "B", "two");
    addRow(ds, "C", "three");

    ds.first();
    ds.edit();
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    ds.fieldByName("NMORIGEMPED").setAsString("changed");
    EXPECT_EQ(ds.fieldByName("NMORIGEMPED").asString(), "changed");  // the buffer is read while editing
    ds.cancel();
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(ds.fieldByName("NMORIGEMPED").asString(), "one");

    ds.edit();
    ds.fieldByName("NMORIGEMPED").setAsString("uno");
    ds.next();  // moving posts the pending edit
    EXPECT_EQ(ds.valueAt(0, 1).asString(), "uno");

    ds.append();
    ds.fieldByName("IDORIGEMPED").setAsString("D");
    ds.cancel();  // a cancelled insert leaves no row and the cursor where it was
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "B");

    ds.del();  // deleting the middle row: the next row becomes current
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "C");
    EXPECT_FALSE(ds.eof());
    ds.del();  // deleting the last row: the new last row, eof set
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "A");
    ds.del();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_THROW(ds.del(), EDataSetError);
    ds.post();  // nothing pending: no-op
    ds.edit();  // an empty data set starts a new row
    EXPECT_EQ(ds.state(), DataSetState::Insert);
    ds.cancel();
    EXPECT_TRUE(ds.isEmpty());

    addRow(ds, "X", "x");
    ds.emptyDataSet();
    EXPECT_TRUE(ds.active());
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(Origins, WritesAreCheckedAndConverted) {
    EXPECT_THROW(ds.fieldByName("IDORIGEMPED").setAsString("A"), EDataSetError);  // browse state

    ds.append();
    try {
        ds.fieldByName("NOPE");
        FAIL() << "expected an error";
    } catch (const EDataSetError& e) {
        EXPECT_NE(std::string(e.what()).find("'NOPE'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("cdsOrigensPedidos"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ds.findField("nope"), nullptr);
    EXPECT_EQ(&ds.fieldByName("idorigemped"), &ds.field(0));  // names are case-insensitive

    // The size counts characters: 7 letters with accents fit a field of 7.
    ds.fieldByName("IDORIGEMPED").setAsString("São Joã");
    try {
        ds.fieldByName("IDORIGEMPED").setAsString("São João");
        FAIL() << "expected an error";
    } catch (const EDataSetError& e) {
        EXPECT_NE(std::string(e.what()).find("IDORIGEMPED"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ds.fieldByName("IDORIGEMPED").asString(), "São Joã");  // the refused value left no trace
    ds.post();
}

TEST(ClientDataSet, ValuesAreConvertedToTheFieldType) {
    ClientDataSet ds;
    ds.name = "cdsTypes";
    ds.addFieldDef("QT", FieldType::Integer);
    ds.addFieldDef("VR", FieldType::Float);
    ds.addFieldDef("ID", FieldType::Boolean);
    ds.addFieldDef("DT", FieldType::DateTime);
    ds.addFieldDef("DS", FieldType::String, 10);
    ds.createDataSet();
    ds.append();
    ds.fieldByName("QT").setAsString("12");
    ds.fieldByName("VR").setAsString("12,5");
    ds.fieldByName("ID").setAsString("True");
    ds.fieldByName("DT").setAsString("25/12/2023 14:05:09");
    ds.fieldByName("DS").setAsFloat(1.5);
    ds.post();
    EXPECT_EQ(ds.fieldByName("QT").value().type(), VarType::Integer);
    EXPECT_EQ(ds.fieldByName("QT").asInteger(), 12);
    EXPECT_EQ(ds.fieldByName("VR").value().type(), VarType::Real);
    EXPECT_DOUBLE_EQ(ds.fieldByName("VR").asFloat(), 12.5);
    EXPECT_TRUE(ds.fieldByName("ID").asBoolean());
    EXPECT_EQ(ds.fieldByName("DT").asDateTime(), DateTime::fromDateTime(2023, 12, 25, 14, 5, 9));
    EXPECT_EQ(ds.fieldByName("DS").asString(), "1,5");

    ds.edit();
    EXPECT_THROW(ds.fieldByName("QT").setAsString("abc"), EConvertError);
    EXPECT_THROW(ds.fieldByName("DT").setAsString("31/02/2024"), EConvertError);
    ds.fieldByName("VR").setNull();
    ds.post();
    EXPECT_TRUE(ds.fieldByName("VR").isNull());
    EXPECT_EQ(ds.fieldByName("QT").asInteger(), 12);
}

TEST(ClientDataSet, DataGoesOutAndInAsAPacket) {
    ClientDataSet src;
    src.addFieldDef("CDFILIAL", FieldType::String, 4, "Filial");
    src.addFieldDef("VALOR", FieldType::Float);
    src.createDataSet();
    src.append();
    src.fieldByName("CDFILIAL").setAsString("0001");
    src.fieldByName("VALOR").setAsFloat(10.5);
    src.post();
    const DataPacket p = src.data();
    ASSERT_EQ(p.rowCount(), 1u);
    EXPECT_EQ(p.field(0).displayLabel, "Filial");

    // Labels and visibility declared before the load apply to the loaded fields by name.
    ClientDataSet dst;
    dst.addFieldDef("valor", FieldType::Float, 0, "Valor Total", false);
    int opened = 0;
    dst.afterOpen = [&](ClientDataSet&) { ++opened; };
    dst.setData(p);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dst.recNo(), 1);
    EXPECT_EQ(dst.fieldByName("VALOR").displayLabel(), "Valor Total");
    EXPECT_FALSE(dst.fieldByName("VALOR").visible());
    EXPECT_EQ(dst.fieldByName("CDFILIAL").displayLabel(), "Filial");
    EXPECT_EQ(dst.data(), DataPacket({{"CDFILIAL", FieldType::String, 4, "Filial", true},
                                      {"VALOR", FieldType::Float, 0, "Valor Total", false}},
                                     {{Variant("0001"), Variant(10.5)}}));

    // Values of another kind are converted once on load.
    dst.setData(DataPacket({{"N", FieldType::Integer, 0, "", true}}, {{Variant("42")}}));
    EXPECT_EQ(dst.fieldByName("N").value().type(), VarType::Integer);
    EXPECT_THROW(dst.setData(DataPacket({{"N", FieldType::Integer, 0, "", true}}, {{Variant("x")}})),
                 EConvertError);
    EXPECT_EQ(dst.fieldByName("N").asInteger(), 42);  // the failed load changed nothing

    dst.close();
    EXPECT_FALSE(dst.active());
    EXPECT_TRUE(dst.fieldByName("N").isNull());
}

TEST(ClientDataSet, FieldObjectsAndHooksSurviveAReload) {
    ClientDataSet ds;
    const DataPacket p({{"IDSTCOMANDA", FieldType::String, 1, "", true}},
                       {{Variant("1")}, {Variant("4")}, {Variant("7")}});
    ds.setData(p);
    Field* status = &ds.fieldByName("IDSTCOMANDA");
    status->onGetText = [](const Field& f, bool) {
        const std::string v = f.asString();
        return v == "1" ? std::string("Pendente") : v == "4" ? std::string("Cancelado") : std::string();
    };
    ds.setData(p);
    EXPECT_EQ(&ds.fieldByName("IDSTCOMANDA"), status);
    EXPECT_EQ(status->displayText(), "Pendente");
    // Grid cells: the hook sees the asked row, and the cursor does not move.
    EXPECT_EQ(ds.displayTextAt(1, 0), "Cancelado");
    EXPECT_EQ(ds.displayTextAt(2, 0), "");
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(status->asString(), "1");
    EXPECT_THROW(ds.displayTextAt(3, 0), EDataSetError);
}

TEST(ClientDataSet, EventsFollowRowChanges) {
    ClientDataSet ds;
    std::vector<std::string> seen;
    ds.afterScroll = [&](ClientDataSet& d) { seen.push_back(d.fieldByName("K").asString()); };
    int changes = 0;
    ds.onDataChange = [&](ClientDataSet&, Field*) { ++changes; };

    ds.setData(DataPacket({{"K", FieldType::String, 5, "", true}}, {}));
    EXPECT_TRUE(seen.empty());  // an empty packet has no row to scroll to
    ds.setData(DataPacket({{"K", FieldType::String, 5, "", true}}, {{Variant("a")}, {Variant("b")}}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    ds.next();
    ds.next();  // at the end: no row change
    ds.prior();
    ds.first();
    ds.first();  // first always scrolls, even when already there
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a", "a", "a"}));

    seen.clear();
    ds.disableControls();
    ds.next();
    ds.last();
    EXPECT_TRUE(ds.controlsDisabled());
    EXPECT_TRUE(seen.empty());
    changes = 0;
    ds.enableControls();
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(changes, 1);  // one refresh for the whole batch
    EXPECT_TRUE(seen.empty());

    ds.edit();
    Field* changed = nullptr;
    ds.onDataChange = [&](ClientDataSet&, Field* f) { changed = f; };
    ds.fieldByName("K").setAsString("z");
    EXPECT_EQ(changed, &ds.fieldByName("K"));
    ds.post();
}
