#pragma once
// Database test fixture, parameterised by engine.
//
//   class OrdersTest : public test_support::DbTest {};
//   TEST_P(OrdersTest, Inserts) {
//       db().execute("CREATE TABLE T (A INTEGER)");
//       ...
//   }
//   INSTANTIATE_DB_TEST_SUITE_P(OrdersTest);
//
// Cases are named Db/<Suite>.<Test>/SQLite and Db/<Suite>.<Test>/PostgreSQL.
// Register the executable with desk_add_test(... ENGINES ...) (cmake/DeskTest.cmake)
// so that each engine's cases carry the label "sqlite" or "postgresql":
//
//   desk_add_test(orders_test ENGINES SOURCES orders_test.cpp LIBS service)
//
// Every case gets a fresh database of its own:
// - SQLite: the file test.db in a new temporary folder, created by db() at
//   SetUp (other connections open it as it is), removed at TearDown;
// - PostgreSQL: a new schema t_<random> on the server of the libpq URI in the
//   environment variable DESK_TEST_PG_URL (scripts/pg-test-server.sh prints one),
//   dropped with everything in it at TearDown. The test's connection string adds
//   options=-csearch_path%3Dt_<random>, so every connection made from it (another
//   Connection, another process) works in that schema.
// When DESK_TEST_PG_URL is unset the PostgreSQL cases are skipped; when it is set
// and the server cannot be reached they fail.
// A suite that adds its own SetUp calls DbTest::SetUp() first and returns when
// IsSkipped() or HasFatalFailure().
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/db/database.h"
#include "support/printers.h"

namespace test_support {

class DbTest : public ::testing::TestWithParam<platform::db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::db::Engine engine() const { return GetParam(); }
    bool isSQLite() const { return engine() == platform::db::Engine::SQLite; }
    bool isPostgreSQL() const { return engine() == platform::db::Engine::PostgreSQL; }

    // The connection string of this case's database (give it to other processes).
    const std::string& connectionString() const { return connectionString_; }
    // A connection opened on it at SetUp.
    platform::db::Connection& db() { return *db_; }
    // Another connection to the same database, opened.
    std::unique_ptr<platform::db::Connection> connect() const;
    // A fresh temporary folder of this case, removed at TearDown (both engines).
    const std::string& tempDir() const { return tempDir_; }
    // PostgreSQL: the case's schema; empty on SQLite.
    const std::string& schemaName() const { return schema_; }

    // The first column of the first row of a query on db(), as text; empty
    // when the query gives no row.
    std::string value(const std::string& sql);
    // The number a counting query on db() gives (its first row must be there).
    int64_t count(const std::string& sql);
    // How many rows a table holds.
    int64_t countRows(const std::string& table);

private:
    std::string tempDir_;
    std::string schema_;
    std::string adminUrl_;
    std::string connectionString_;
    std::unique_ptr<platform::db::Connection> db_;
};

// "SQLite" / "PostgreSQL": the suffix of each case's name.
std::string dbTestName(const ::testing::TestParamInfo<platform::db::Engine>& info);

// The server URI of DESK_TEST_PG_URL, empty when unset.
std::string postgresTestUrl();

// The database failure of a call; a failure of the case when the call succeeds.
platform::db::EDatabaseError failureOf(const std::function<void()>& call);

}  // namespace test_support

#define INSTANTIATE_DB_TEST_SUITE_P(Suite)                                                  \
    INSTANTIATE_TEST_SUITE_P(Db, Suite,                                                     \
                             ::testing::Values(::platform::db::Engine::SQLite,              \
                                               ::platform::db::Engine::PostgreSQL),         \
                             ::test_support::dbTestName)
