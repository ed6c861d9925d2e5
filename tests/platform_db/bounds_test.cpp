// What the database client guarantees whatever the engine: a lock held by
// another writer and a slow statement end within the call's bound, a file
// deleted under the program takes no write and is never made again, values
// the engines would read differently never reach them, and statements are
// kept prepared per connection.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "support/db_test.h"

namespace {

using namespace platform::db;
using platform::Variant;
using std::chrono::milliseconds;
using test_support::failureOf;

class BoundsTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db().execute("CREATE TABLE T (A INTEGER, B VARCHAR(20))");
        db().execute("INSERT INTO T (A, B) VALUES (1, 'x')");
    }
    int64_t rows() { return db().query("SELECT COUNT(*) FROM T").rows.at(0).at(0).asInteger(); }
    std::string path() const { return connectionString().substr(7); }
};

TEST_P(BoundsTest, AWriterHoldingTheLockEndsInTheBusyMessageWithinTheBound) {
    auto other = connect();
    other->beginTrans();
    other->execute("UPDATE T SET B = 'held' WHERE A = 1");

    db().timeout = milliseconds(2000);
    const auto start = Clock::now();
    const EDatabaseError e = failureOf([&] {
        Transaction tx(db());
        db().execute("UPDATE T SET B = 'mine' WHERE A = 1");
        tx.commit();
    });
    EXPECT_LT(Clock::now() - start, milliseconds(6000));
    EXPECT_EQ(e.failure(), Failure::TimedOut) << e.what();
    EXPECT_EQ(e.sentence(),
              isSQLite() ? "O banco de dados está ocupado com outra gravação; tente de novo."
                         : "O banco de dados central demorou demais para responder; a operação foi "
                           "cancelada.")
        << e.what();
    // A lock is no outage: the link stays, and works once the lock is gone.
    EXPECT_TRUE(db().connected());
    EXPECT_FALSE(db().inTransaction());
    other->rollbackTrans();
    db().execute("UPDATE T SET B = 'mine' WHERE A = 1");
    EXPECT_EQ(db().query("SELECT B FROM T").rows.at(0).at(0).asString(), "mine");
}

TEST_P(BoundsTest, ASlowStatementIsCancelledAtTheBoundAndTheLinkStays) {
    if (!isPostgreSQL()) GTEST_SKIP() << "SQLite runs its statements in the program";
    db().timeout = milliseconds(2000);
    const auto start = Clock::now();
    const EDatabaseError e = failureOf([&] { db().query("SELECT pg_sleep(30)"); });
    EXPECT_LT(Clock::now() - start, milliseconds(6000));
    EXPECT_EQ(e.failure(), Failure::TimedOut) << e.what();
    EXPECT_EQ(e.sqlState(), "57014") << e.what();
    EXPECT_TRUE(db().connected());
    EXPECT_EQ(rows(), 1);
}

// A bound set after the connection opened is the call's own: a statement
// that answers well within it is not cancelled, whatever the bound at open.
TEST_P(BoundsTest, ABoundSetAfterOpenLetsAQuickStatementFinish) {
    if (!isPostgreSQL()) GTEST_SKIP() << "SQLite runs its statements in the program";
    db().open();
    db().timeout = milliseconds(1000);
    EXPECT_NO_THROW(db().query("SELECT pg_sleep(0.2)"));
    EXPECT_EQ(rows(), 1);
}

TEST_P(BoundsTest, AFileDeletedUnderTheProgramTakesNoWriteAndIsNeverMadeAgain) {
    if (!isSQLite()) GTEST_SKIP() << "a file of the SQLite engine";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path() + suffix);

    const std::string gone =
        "O arquivo do banco de dados foi apagado ou trocado com o programa aberto; nada foi "
        "gravado.";
    EXPECT_EQ(failureOf([&] { db().execute("INSERT INTO T (A) VALUES (2)"); }).sentence(), gone);
    EXPECT_FALSE(db().connected());
    // Every later call tries the path again, which has no file: no new, empty
    // database is made there, and nothing reports success.
    for (int i = 0; i < 2; ++i) {
        const EDatabaseError e = failureOf([&] {
            Transaction tx(db());
            db().execute("INSERT INTO T (A) VALUES (3)");
            tx.commit();
        });
        EXPECT_EQ(e.failure(), Failure::Unreachable) << e.what();
        EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(path()));
    EXPECT_THROW(db().open(), EDatabaseError);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_P(BoundsTest, AFileReplacedUnderTheProgramIsNoticedAndTheNewFileIsUsed) {
    if (!isSQLite()) GTEST_SKIP() << "a file of the SQLite engine";
    const std::string copy = tempDir() + "/copy.db";
    {
        auto c = connect();
        c->execute("VACUUM INTO '" + copy + "'");
    }
    db().execute("INSERT INTO T (A) VALUES (2)");
    EXPECT_EQ(rows(), 2);
    // A restore of the older copy: the file replaced, its journal dropped.
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path() + suffix);
    std::filesystem::rename(copy, path());
    // A write begun now would go to the file that is gone: refused. Then the
    // connection opens the file that is at the path now.
    EXPECT_EQ(failureOf([&] { db().beginTrans(); }).failure(), Failure::Unreachable);
    EXPECT_EQ(rows(), 1);
}

// The host opens the connection before each use: open() refuses an idle link
// whose file went away as any call does, and then takes the file at the path.
TEST_P(BoundsTest, AFileReplacedUnderTheProgramIsRefusedAtOpenAsAtAnyCall) {
    if (!isSQLite()) GTEST_SKIP() << "a file of the SQLite engine";
    const std::string copy = tempDir() + "/copy.db";
    {
        auto c = connect();
        c->execute("VACUUM INTO '" + copy + "'");
    }
    db().execute("INSERT INTO T (A) VALUES (2)");
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path() + suffix);
    std::filesystem::rename(copy, path());

    const EDatabaseError e = failureOf([&] { db().open(); });
    EXPECT_EQ(e.failure(), Failure::Unreachable) << e.what();
    EXPECT_EQ(e.sentence(),
              "O arquivo do banco de dados foi apagado ou trocado com o programa aberto; nada foi "
              "gravado.")
        << e.what();
    db().open();
    EXPECT_EQ(rows(), 1);
}

TEST_P(BoundsTest, ValuesTheEnginesReadDifferentlyNeverReachThem) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Parameter> refused = {
        Parameter::text("P_B", std::string("X\0 9", 4)),  // PostgreSQL would cut it at the NUL
        Parameter::text("P_B", "caf\xE9"),                // Latin-1, not UTF-8
        Parameter::text("P_B", "\xED\xA0\x80"),           // a surrogate
        Parameter::number("P_B", nan),
        Parameter::number("P_B", inf),
        Parameter::number("P_B", -inf),
        {"P_B", Variant(nan), BindKind::Text},
    };
    for (const Parameter& p : refused) {
        const EDatabaseError e =
            failureOf([&] { db().execute("INSERT INTO T (A, B) VALUES (9, :P_B)", {p}); });
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
        EXPECT_TRUE(db().query("SELECT A FROM T WHERE B = :P_B", {Parameter::text("P_B", "x")})
                        .rows.size() == 1);
    }
    EXPECT_EQ(rows(), 1);
    // A filter value is refused the same way: never "nothing found" on one
    // engine and a failure on the other.
    EXPECT_THROW(db().query("SELECT A FROM T WHERE B = :P_B", {Parameter::text("P_B", "\xFF")}),
                 EDatabaseError);
}

TEST_P(BoundsTest, StatementsArePreparedOncePerConnection) {
    if (!isPostgreSQL()) GTEST_SKIP() << "the server lists its prepared statements";
    auto prepared = [&] {
        return db()
            .query("SELECT COUNT(*) FROM pg_prepared_statements")
            .rows.at(0)
            .at(0)
            .asInteger();
    };
    const std::string read = "SELECT B FROM T WHERE A = :P_A";
    ASSERT_EQ(prepared(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(db().query(read, {Parameter::integer("P_A", 1)}).rows.size(), 1u);
    EXPECT_EQ(prepared(), 1);
    // Planned for its values at every run: never kept.
    for (int i = 0; i < 3; ++i)
        db().query(parseStatement("SELECT B FROM T WHERE A >= :P_A", Planning::PerRun),
                   {Parameter::integer("P_A", 0)});
    EXPECT_EQ(prepared(), 1);
    // A new session starts with none; the statement is prepared there again.
    db().close();
    db().open();
    ASSERT_EQ(prepared(), 0);
    EXPECT_EQ(db().query(read, {Parameter::integer("P_A", 1)}).rows.size(), 1u);
    EXPECT_EQ(prepared(), 1);
}

TEST_P(BoundsTest, AKeptStatementFollowsItsTableAndTheSessionsOwnDeallocation) {
    const std::string read = "SELECT * FROM T WHERE A = :P_A";
    EXPECT_EQ(db().query(read, {Parameter::integer("P_A", 1)}).fields.size(), 2u);
    db().execute("ALTER TABLE T ADD COLUMN C VARCHAR(5)");
    EXPECT_EQ(db().query(read, {Parameter::integer("P_A", 1)}).fields.size(), 3u);
    if (isPostgreSQL()) db().execute("DEALLOCATE ALL");
    EXPECT_EQ(db().query(read, {Parameter::integer("P_A", 1)}).rows.size(), 1u);
}

INSTANTIATE_DB_TEST_SUITE_P(BoundsTest);

}  // namespace
