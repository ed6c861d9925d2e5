#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consumers.h"
#include "platform/data/clientdataset.h"
#include "platform/data/filter.h"

using namespace platform;

namespace {

// 1-based numbers of the rows of the consumer list that pass, joined by commas.
std::string passing(const std::string& text) {
    const DataPacket p = consumerPacket();
    auto expr = parseFilter(text, p.fields());
    std::string out;
    for (size_t i = 0; i < p.rowCount(); ++i)
        if (evaluateFilter(*expr, p.row(i))) out += (out.empty() ? "" : ",") + std::to_string(i + 1);
    return out;
}

// The telephone filter of the consumer identification, with its literal pieces.
std::string telephoneFilter(const std::string& t) {
    return "NRTELECONS    = '" + t + "'" + " OR NRTELE2CONS   = " + "'" + t + "'" +
           " OR NRCELULARCONS = " + "'" + t + "'";
}

struct FilterCase {
    std::string text;
    std::string rows;
};

}  // namespace

TEST(Filter, SelectsTheRowsTheDeskAsksFor) {
    const std::vector<FilterCase> cases = {
        // identification by telephone, consumer code and client code
        {telephoneFilter("1133334444"), "1,2"},
        {telephoneFilter("11999998888"), "3"},
        {telephoneFilter("1177778888"), "4,5"},
        {telephoneFilter("0000"), ""},
        {"CDCONSUMIDOR = '5'", "4,5"},
        {"CDCONSUMIDOR = '" + std::string("5") + "'" + "AND CDCLIENTE = " + "'" + "1" + "'", "4"},
        {"CDCONSUMIDOR = '5'AND CDCLIENTE = '2'", "5"},
        {"CDCONSUMIDOR = ''", ""},
        // keywords and names in any case; texts exact
        {"cdconsumidor = '1' or Cdcliente = '20'", "1,3"},
        {"NMCONSUMIDOR = 'maria'", "3"},
        {"NMCONSUMIDOR = 'Maria O''Neil'", "2"},
        {"NMCONSUMIDOR = 'João da Silva'", "1"},
        {"[CDCONSUMIDOR] = '3'", "3"},
        {"(CDCLIENTE = '1' OR CDCLIENTE = '2') AND NMCONSUMIDOR >= 'Z'", "4,5"},
        {"CDCLIENTE = 10", "2"},  // a number against a text field compares as written
        {"CDCONSUMIDOR = CDCLIENTE", "1"},
        // empty text is not null; a comparison with null is false
        {"NRTELECONS = ''", "3"},
        {"NRCELULARCONS <> '11999998888'", ""},
        {"NOT NRCELULARCONS = '11999998888'", "1,2,4,5"},
        {"NRCELULARCONS IS NULL", "1,2,4,5"},
        {"NRTELE2CONS is not null", "2"},
        // numbers, date-times, Booleans
        {"VRTXENTREGA >= 5.5", "2,5"},
        {"VRTXENTREGA = '7,5'", "2"},
        {"VRTXENTREGA < 5", "4"},
        {"VRTXENTREGA > -1 AND NOT (VRTXENTREGA > 6)", "1,4"},
        {"DTNASCCONS >= '01/01/1990'", "3"},
        {"DTNASCCONS = '1980-05-10'", "1"},
        {"IDATIVO", "1,2,4"},
        {"IDATIVO = 'False'", "3"},
        // blank filters accept everything
        {"", "1,2,3,4,5"},
        {"   ", "1,2,3,4,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(passing(c.text), c.rows);
    }
}

TEST(Filter, BadTextsNameThePositionAndToken) {
    struct ErrorCase {
        std::string text;
        int position;
        std::string token;
    };
    const std::vector<ErrorCase> cases = {
        {"NMCONSUMIDOR = 'abc", 16, "'abc"},
        {"FOO = '1'", 1, "FOO"},
        {"CDCONSUMIDOR = ", 16, "end of text"},
        {"CDCONSUMIDOR '5'", 14, "'5'"},
        {"(CDCONSUMIDOR = '5'", 20, "end of text"},
        {"CDCONSUMIDOR = '5' AND", 23, "end of text"},
        {"CDCONSUMIDOR = '5' # 1", 20, "#"},
        {"CDCONSUMIDOR = '5' CDCLIENTE = '1'", 20, "CDCLIENTE"},
        {"VRTXENTREGA = 'abc'", 15, "'abc'"},
        {"DTNASCCONS > '31/02/2024'", 14, "'31/02/2024'"},
        {"DTNASCCONS > 5", 14, "5"},
        {"NMCONSUMIDOR = 'São' AND X = 1", 26, "X"},  // positions count characters
        {"NMCONSUMIDOR IS 'x'", 17, "'x'"},
        {"NOT", 4, "end of text"},
        {"CDCONSUMIDOR = '1' OR )", 23, ")"},
        {"CDCONSUMIDOR = [CDCLIENTE", 16, "[CDCLIENTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseFilter(c.text, consumerPacket().fields());
            ADD_FAILURE() << "no error";
        } catch (const EFilterError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_EQ(e.token(), c.token);
            EXPECT_NE(std::string(e.what()).find("position " + std::to_string(c.position)), std::string::npos)
                << e.what();
        }
    }
}

// Values put into a filter text go through quoteFilterText, so a quote in a
// typed value stays part of the value.
TEST(Filter, QuotedValuesCannotChangeTheFilter) {
    EXPECT_EQ(quoteFilterText("O'Neil"), "'O''Neil'");
    EXPECT_EQ(passing("NMCONSUMIDOR = " + quoteFilterText("Maria O'Neil")), "2");
    EXPECT_EQ(passing("CDCONSUMIDOR = " + quoteFilterText("x' OR CDCONSUMIDOR <> 'y")), "");
    EXPECT_EQ(passing("CDCONSUMIDOR = " + quoteFilterText("")), "");
}

TEST(Filter, DeepNestingIsAnErrorNotACrash) {
    const std::string deep = std::string(5000, '(') + "CDCONSUMIDOR = '1'" + std::string(5000, ')');
    EXPECT_THROW(parseFilter(deep, consumerPacket().fields()), EFilterError);
    std::string nots;
    for (int i = 0; i < 5000; ++i) nots += "NOT ";
    EXPECT_THROW(parseFilter(nots + "IDATIVO", consumerPacket().fields()), EFilterError);
    // Long flat chains are fine.
    std::string chain = "CDCONSUMIDOR = '0'";
    for (int i = 0; i < 5000; ++i) chain += " OR CDCONSUMIDOR = '3'";
    EXPECT_EQ(passing(chain), "3");
}

TEST(FilteredDataSet, CursorCountAndLocateSeeOnlyPassingRows) {
    ClientDataSet ds;
    ds.name = "adqConsumidor";
    ds.setData(consumerPacket());
    ds.setFilter(telephoneFilter("1177778888"));
    EXPECT_EQ(ds.recordCount(), 5);  // text set, filtering still off
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.fieldByName("NMCONSUMIDOR").asString(), "Zé");
    ds.next();
    EXPECT_EQ(ds.fieldByName("NMCONSUMIDOR").asString(), "Zeca");
    EXPECT_FALSE(ds.locate("CDCONSUMIDOR", Variant("1")));  // row 1 does not pass
    EXPECT_EQ(ds.valueAt(1, 2).asString(), "Zeca");

    // A bad text leaves the filter as it was.
    EXPECT_THROW(ds.setFilter("NRTELECONS = "), EFilterError);
    EXPECT_EQ(ds.filter(), telephoneFilter("1177778888"));
    EXPECT_EQ(ds.recordCount(), 2);

    ds.setFiltered(false);
    ds.setFilter("CDCONSUMIDOR = '5'AND CDCLIENTE = '2'");
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName("NMCONSUMIDOR").asString(), "Zeca");
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.recNo(), 1);

    // Filtering switched on with a bad text stays off.
    ds.setFilter("NOPE = 1");
    EXPECT_THROW(ds.setFiltered(true), EFilterError);
    EXPECT_FALSE(ds.filtered());
    EXPECT_EQ(ds.recordCount(), 5);
}

// The item list keeps its filter when a new packet is loaded, and edits that
// leave the filter take the row out of view.
TEST(FilteredDataSet, FilterStaysInForceAcrossLoads) {
    const auto items = [](std::vector<std::pair<std::string, std::string>> rows) {
        std::vector<Row> out;
        for (auto& [order, product] : rows) out.push_back({Variant(order), Variant(product)});
        return DataPacket({{"NRVENDAREST", FieldType::String, 10, "", true},
                           {"NMPRODUTO", FieldType::String, 50, "", true}},
                          out);
    };
    ClientDataSet ds;
    ds.setFilter("NRVENDAREST = '" + std::string("0000000002") + "'");
    ds.setFiltered(true);  // before the first load
    ds.setData(items({{"0000000001", "Pizza"}, {"0000000002", "Suco"}, {"0000000002", "Água"}}));
    EXPECT_EQ(ds.recordCount(), 2);
    ds.setData(items({{"0000000002", "Café"}, {"0000000003", "Pão"}}));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName("NMPRODUTO").asString(), "Café");

    ds.edit();
    ds.fieldByName("NRVENDAREST").setAsString("0000000009");
    ds.post();
    EXPECT_TRUE(ds.isEmpty());
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 2);

    // A filter naming a field that the new packet lacks fails before anything changes.
    ds.setFilter("NMPRODUTO = 'Pão'");
    ds.setFiltered(true);
    EXPECT_THROW(ds.setData(DataPacket({{"OTHER", FieldType::String, 5, "", true}}, {})), EFilterError);
    EXPECT_EQ(ds.fieldByName("NMPRODUTO").asString(), "Pão");
}

// The subgroup discount walks a filtered work set, counting and deleting each row.
TEST(FilteredDataSet, DeletingEveryFilteredRowLeavesTheOthers) {
    ClientDataSet ds;
    ds.name = "cdsProdutos";
    ds.addFieldDef("CDPRODUTO", FieldType::String, 10);
    ds.addFieldDef("CDGRUPPROD", FieldType::String, 4);
    ds.addFieldDef("CDSUBGRPROD", FieldType::String, 4);
    ds.addFieldDef("QTPRODCOMVEN", FieldType::Float);
    ds.createDataSet();
    const std::vector<std::tuple<std::string, std::string, std::string, double>> rows = {
        {"P1", "01", "001", 2}, {"P2", "01", "002", 1}, {"P3", "01", "001", 3}, {"P4", "02", "001", 5}};
    for (const auto& [p, g, s, q] : rows) {
        ds.append();
        ds.fieldByName("CDPRODUTO").setAsString(p);
        ds.fieldByName("CDGRUPPROD").setAsString(g);
        ds.fieldByName("CDSUBGRPROD").setAsString(s);
        ds.fieldByName("QTPRODCOMVEN").setAsFloat(q);
        ds.post();
    }
    const std::string group = "01", subgroup = "001";
    ds.setFilter("CDGRUPPROD = '" + group + "'" + " AND CDSUBGRPROD = " + "'" + subgroup + "'");
    ds.setFiltered(true);
    double quantity = 0;
    ds.first();
    while (!ds.eof()) {
        quantity += ds.fieldByName("QTPRODCOMVEN").asFloat();
        ds.del();
    }
    EXPECT_EQ(quantity, 5);
    ds.setFiltered(false);
    std::vector<std::string> left;
    for (ds.first(); !ds.eof(); ds.next()) left.push_back(ds.fieldByName("CDPRODUTO").asString());
    EXPECT_EQ(left, (std::vector<std::string>{"P2", "P4"}));
}
