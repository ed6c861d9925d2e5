// The dialect store: the text of the engine in use goes into each bound
// statement, and a missing text is an error that changes nothing.
#include <gtest/gtest.h>

#include "host/sqlstorage.h"

using host::TADOSqlStorage;
using platform::db::EDatabaseError;
using platform::db::Engine;

namespace {

// Each text carries the name of its engine, so a statement taken from the wrong engine shows in
// the comparison.
TADOSqlStorage storeWithAllTexts() {
    TADOSqlStorage s("assTeste");
    for (const char* e : {"SQLITE", "POSTGRESQL", "ORACLE", "MSSQL"}) {
        s.setSQL(e, std::string("SELECT '") + e + "' AS Q");
        s.setUpdateCmd(e, std::string("UPDATE T SET A = '") + e + "'");
        s.setInsertCmd(e, std::string("INSERT INTO T VALUES ('") + e + "')");
    }
    return s;
}

TEST(SqlStorage, EachBoundStatementTakesTheTextOfTheEngine) {
    // The engine name is matched without regard to case: "postgresql" and "Oracle" must find the
    // texts stored under capitals.
    struct Case {
        std::string engine;
        std::string expectedTag;
    } cases[] = {{"SQLITE", "SQLITE"}, {"postgresql", "POSTGRESQL"}, {"Oracle", "ORACLE"}, {"MSSQL", "MSSQL"}};
    for (const Case& c : cases) {
        TADOSqlStorage s = storeWithAllTexts();
        platform::db::Query q;
        platform::db::Command upd, ins;
        // The store writes into the objects bound here when apply() runs. A role left unbound is
        // skipped, as in the last part of this test, where only the query is bound.
        s.ADOQuery = &q;
        s.ADOCmdUpdate = &upd;
        s.ADOCmdInsert = &ins;
        s.apply(c.engine);
        EXPECT_EQ(q.sql(), "SELECT '" + c.expectedTag + "' AS Q") << c.engine;
        EXPECT_EQ(upd.commandText(), "UPDATE T SET A = '" + c.expectedTag + "'") << c.engine;
        EXPECT_EQ(ins.commandText(), "INSERT INTO T VALUES ('" + c.expectedTag + "')") << c.engine;
    }
    TADOSqlStorage s = storeWithAllTexts();
    platform::db::Query q;
    s.ADOQuery = &q;
    s.apply(Engine::PostgreSQL);
    EXPECT_EQ(q.sql(), "SELECT 'POSTGRESQL' AS Q");
}

TEST(SqlStorage, MissingTextIsAClearErrorAndNothingChanges) {
    TADOSqlStorage s("assHistoricoPed");
    s.setSQL("SQLITE", "SELECT 1");
    s.setUpdateCmd("SQLITE", "UPDATE T SET A = 1");
    // The query text exists for PostgreSQL and the update text does not. apply() must find the gap
    // before it writes anything; setting the query first would leave "SELECT 2" in it, and the
    // check for "SELECT 0" below would fail.
    s.setSQL("POSTGRESQL", "SELECT 2");  // no update text for PostgreSQL
    platform::db::Query q;
    platform::db::Command upd;
    q.setSQL("SELECT 0");
    upd.setCommandText("UPDATE T SET A = 0");
    s.ADOQuery = &q;
    s.ADOCmdUpdate = &upd;
    try {
        s.apply(Engine::PostgreSQL);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("assHistoricoPed"), std::string::npos) << m;
        EXPECT_NE(m.find("update command"), std::string::npos) << m;
        EXPECT_NE(m.find("POSTGRESQL"), std::string::npos) << m;
    }
    EXPECT_EQ(q.sql(), "SELECT 0");
    EXPECT_EQ(upd.commandText(), "UPDATE T SET A = 0");

    TADOSqlStorage unbound("assSolto");
    unbound.setSQL("SQLITE", "SELECT 1");
    // A text for the engine is not enough: a store with no statement bound has nothing to fill and
    // reports an error.
    EXPECT_THROW(unbound.apply(Engine::SQLite), EDatabaseError);
    // text() gives a null pointer for an engine without a text, so the pointer is asserted before
    // it is read.
    ASSERT_NE(s.text("sqlite", TADOSqlStorage::Role::QuerySQL), nullptr);
    EXPECT_EQ(*s.text("sqlite", TADOSqlStorage::Role::QuerySQL), "SELECT 1");
    EXPECT_EQ(s.text("ORACLE", TADOSqlStorage::Role::QuerySQL), nullptr);
}

}  // namespace
