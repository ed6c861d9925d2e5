// Long reads the screen repeats are kept prepared by the database client:
// every run still binds its own values, sees what other connections wrote
// meanwhile and follows a change of the table.
#include <gtest/gtest.h>

#include <string>

#include "support/db_test.h"

namespace {

using platform::Variant;
using platform::db::Parameter;

class PreparedTest : public test_support::DbTest {};

// A read longer than the client keeps prepared.
std::string leitura(const char* colunas) {
    return std::string("SELECT ") + colunas +
           " FROM T WHERE (A = :P_A OR :P_A = 'T') AND B IS NOT NULL"
           " /* long enough to be kept prepared by the client: padding padding padding padding"
           " padding padding padding padding padding padding padding padding padding */ ORDER BY A";
}

Parameter valor(const char* nome, const char* v) {
    Parameter p;
    p.name = nome;
    p.setAsString(v);
    return p;
}

TEST_P(PreparedTest, RepeatedLongReadBindsItsValuesAndSeesOtherConnectionsWrites) {
    db().execute("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10))");
    db().execute("INSERT INTO T (A, B) VALUES ('1', 'x'), ('2', 'y')");
    EXPECT_EQ(db().query(leitura("A, B"), {valor("P_A", "T")}).rows.size(), 2u);
    EXPECT_EQ(db().query(leitura("A, B"), {valor("P_A", "2")}).rows.size(), 1u);
    auto outra = connect();
    outra->execute("INSERT INTO T (A, B) VALUES ('3', 'z')");
    EXPECT_EQ(db().query(leitura("A, B"), {valor("P_A", "T")}).rows.size(), 3u);
    // The kept statement holds nothing between runs: the other connection writes inside a transaction.
    {
        platform::db::Transaction tx(*outra);
        outra->execute("UPDATE T SET B = 'w' WHERE A = '1'");
        tx.commit();
    }
    EXPECT_EQ(db().query(leitura("A, B"), {valor("P_A", "1")}).rows.at(0).at(1).asString(), "w");
}

TEST_P(PreparedTest, RepeatedLongReadFollowsANewColumn) {
    db().execute("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10))");
    db().execute("INSERT INTO T (A, B) VALUES ('1', 'x')");
    EXPECT_EQ(db().query(leitura("*"), {valor("P_A", "T")}).fields.size(), 2u);
    db().execute("ALTER TABLE T ADD COLUMN C VARCHAR(10)");
    EXPECT_EQ(db().query(leitura("*"), {valor("P_A", "T")}).fields.size(), 3u);
}

TEST_P(PreparedTest, LongTextOfTwoStatementsRunsBoth) {
    if (isPostgreSQL()) GTEST_SKIP() << "one statement per text with parameters on PostgreSQL";
    db().execute("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10))");
    const std::string duas =
        "INSERT INTO T (A, B) VALUES ('1', 'x'); INSERT INTO T (A, B) VALUES ('2', 'y')"
        " /* padding padding padding padding padding padding padding padding padding padding"
        " padding padding padding padding padding padding padding padding */";
    db().execute(duas);
    db().execute(duas);
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM T").rows.at(0).at(0).asInteger(), 4);
}

INSTANTIATE_DB_TEST_SUITE_P(PreparedTest);

}  // namespace
