// The schema scripts on every engine: creation, refusal, the check, widths
// and the storage of money.
#include <gtest/gtest.h>

#include <algorithm>

#include "schema/schema.h"
#include "support/db_test.h"

using platform::db::EDatabaseError;
using platform::db::Parameter;

namespace {

class Schema : public test_support::DbTest {};

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_P(Schema, CreatedSchemaChecksCleanAndIsNotReplacedUnlessForced) {
    EXPECT_TRUE(has(schema::checkSchema(db()), "missing table CONSUMIDOR"));
    schema::createSchema(db(), false);
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});
    EXPECT_EQ(schema::existingTables(db()).size(), schema::tableNames().size());

    db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Centro')");
    try {
        schema::createSchema(db(), false);
        FAIL() << "an existing schema was replaced";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("FILIAL"), std::string::npos) << e.what();
    }
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM FILIAL").rows[0][0].asInteger(), 1);

    schema::createSchema(db(), true);
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM FILIAL").rows[0][0].asInteger(), 0);
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});
}

TEST_P(Schema, CheckNamesWhatIsMissing) {
    schema::createSchema(db(), false);
    db().execute("DROP TABLE MOVCAIXA");
    db().execute("ALTER TABLE CONSUMIDOR DROP COLUMN DSEMAILCONS");
    db().execute("DROP INDEX IX_CONSUMIDOR_TELE");
    std::vector<std::string> expected = {"missing table MOVCAIXA", "missing column CONSUMIDOR.DSEMAILCONS",
                                         "missing index IX_CONSUMIDOR_TELE"};
    if (isPostgreSQL()) {
        db().execute("DROP PROCEDURE ATUALIZA_SALDO_CONS_FKB");
        db().execute("ALTER TABLE LOJA ALTER COLUMN NMLOJA TYPE VARCHAR(20)");
        db().execute("ALTER TABLE BAIRRO ALTER COLUMN VRTXENTREGA TYPE VARCHAR(10)");
        expected.push_back("missing procedure ATUALIZA_SALDO_CONS_FKB");
        expected.push_back("column LOJA.NMLOJA holds up to 20 characters, the schema has 50");
        expected.push_back("column BAIRRO.VRTXENTREGA is text, the schema has number");
    }
    std::vector<std::string> problems = schema::checkSchema(db());
    for (const std::string& p : expected) EXPECT_TRUE(has(problems, p)) << p;
    EXPECT_EQ(problems.size(), expected.size());
}

TEST_P(Schema, HostTablesComeWithTheSchemaAndADatabaseMadeBeforeThemGetsThem) {
    const std::vector<std::string>& host = schema::hostTableNames();
    ASSERT_EQ(host, (std::vector<std::string>{"CARDAPIOGRUPO", "CARDAPIOSUBGRUPO", "CARDAPIOPRECO",
                                              "OPERADOR", "OPERADORACESSO", "LOGACESSO",
                                              "MOTIVOCANC", "ITCANCCOMANDA", "MOVCAIXADLVREMOV",
                                              "LOGACESSOREC"}));
    schema::createSchema(db(), false);
    for (const std::string& t : host) EXPECT_TRUE(has(schema::existingTables(db()), t)) << t;

    // A database of the module alone: the check names the host's tables, and
    // they are created without touching the module's rows.
    db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Centro')");
    for (const std::string& t : host) db().execute("DROP TABLE " + t);
    const std::vector<std::string> problems = schema::checkSchema(db());
    for (const std::string& t : host) EXPECT_TRUE(has(problems, "missing table " + t)) << t;
    schema::createHostTables(db());
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM FILIAL").rows[0][0].asInteger(), 1);
    schema::createHostTables(db());  // all there: nothing to do

    db().execute("DROP TABLE CARDAPIOPRECO");
    try {
        schema::createHostTables(db());
        FAIL() << "only some host tables: created anyway";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("CARDAPIOPRECO"), std::string::npos) << e.what();
    }
}

TEST_P(Schema, TextWidthsHoldOnBothEnginesInCharacters) {
    schema::createSchema(db(), false);
    // Four characters, five bytes: fits.
    db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('São1', 'Filial')");
    EXPECT_THROW(db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('00001', 'Filial')"),
                 EDatabaseError);
    EXPECT_THROW(db().execute("INSERT INTO FILIAL (CDFILIAL) VALUES (NULL)"), EDatabaseError);
}

// docs/schema.md: the cut of quantity x price to two decimals, per engine.
std::string cutExpression(bool postgres) {
    return postgres ? "TRUNC(QTPRODCOMVEN * VRPRECCOMVEN, 2)"
                    : "CAST(ROUND(QTPRODCOMVEN * VRPRECCOMVEN * 100, 6) AS INTEGER) / 100.0";
}

TEST_P(Schema, CutToTwoDecimalsGivesTheSameValueOnBothEngines) {
    schema::createSchema(db(), false);
    struct Case {
        double quantity, price, cut;
    } cases[] = {
        {1, 0.29, 0.29},   {3, 0.29, 0.87},     {3, 1.15, 3.45},     {2, 49.90, 99.80},
        {1.5, 10.01, 15.01}, {0.333, 3, 0.99},  {7, 0.1, 0.7},       {1, 19.999, 19.99},
        {10, 0.57, 5.70},  {1.005, 1, 1.00},    {0.5, 0.01, 0.00},   {-2, 0.29, -0.58},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<Parameter> p(3);
        p[0].name = "P_N";
        char seq[8];
        std::snprintf(seq, sizeof seq, "%03d", ++n);
        p[0].setAsString(seq);
        p[1].name = "P_QT";
        p[1].setAsFloat(c.quantity);
        p[2].name = "P_VR";
        p[2].setAsFloat(c.price);
        db().execute("INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, "
                     "QTPRODCOMVEN, VRPRECCOMVEN) VALUES ('0001', '1', '1', :P_N, :P_QT, :P_VR)", p);
    }
    auto rs = db().query("SELECT " + cutExpression(isPostgreSQL()) +
                         " FROM ITCOMANDAVEN ORDER BY NRPRODCOMVEN");
    ASSERT_EQ(rs.rows.size(), std::size(cases));
    for (size_t i = 0; i < rs.rows.size(); ++i)
        EXPECT_EQ(rs.rows[i][0].asFloat(), cases[i].cut)
            << cases[i].quantity << " x " << cases[i].price;
}

INSTANTIATE_DB_TEST_SUITE_P(Schema);

}  // namespace
