// The database client when the PostgreSQL server goes away: stopped and
// started again, or frozen. The cases use a server of their own.
//
// DESK_OUTAGE_BOUND_MS sets the call bound of the frozen-server cases (3000
// by default); each case prints the times it saw.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "platform/db/database.h"
#include "support/db_test.h"
#include "support/own_server.h"

namespace {

using namespace platform::db;
using std::chrono::milliseconds;
using test_support::failureOf;
using test_support::Frozen;
using test_support::OwnServer;

const char* const kOutage = "Não foi possível falar com o banco de dados central.";

milliseconds elapsedSince(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

milliseconds frozenBound() {
    const char* v = std::getenv("DESK_OUTAGE_BOUND_MS");
    return milliseconds(v && *v ? std::atol(v) : 3000);
}

void figure(const std::string& what, milliseconds value) {
    std::cout << "[ figure ] " << what << ": " << value.count() << " ms" << std::endl;
    ::testing::Test::RecordProperty(what, static_cast<int>(value.count()));
}

class OutageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = &OwnServer::get();
        if (server_->url().empty()) GTEST_SKIP() << "no server of our own: " << server_->failure();
        c_.connectionString = server_->url();
        c_.beforeConnect = [this](Connection&) { ++connects_; };
        c_.afterConnect = [this](Connection& self) {
            ++prepared_;
            self.execute("SET application_name TO 'outage_test'");
        };
        c_.timeout = milliseconds(10000);
        c_.open();
        c_.execute("DROP TABLE IF EXISTS T; CREATE TABLE T (A INTEGER)");
    }

    int64_t rows() { return c_.query("SELECT COUNT(*) FROM T").rows.at(0).at(0).asInteger(); }
    // A statement with a parameter: kept prepared on the session.
    int64_t echo(int64_t v) {
        return c_.query("SELECT :P_A + 0 AS A", {Parameter::integer("P_A", v)})
            .rows.at(0)
            .at(0)
            .asInteger();
    }

    OwnServer* server_ = nullptr;
    Connection c_;
    int connects_ = 0, prepared_ = 0;
};

TEST_F(OutageTest, AfterARestartTheNextCallWorksOnANewSession) {
    EXPECT_EQ(echo(1), 1);
    server_->halt();
    server_->resume();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(echo(2), 2);  // prepared again on the new session
    figure("restart to first successful call", elapsedSince(start));
    EXPECT_EQ(connects_, 2);
    EXPECT_EQ(prepared_, 2);
    EXPECT_TRUE(c_.connected());
}

TEST_F(OutageTest, DuringTheOutageEveryCallTellsItAndTheFirstCallAfterItWorks) {
    server_->halt();
    const EDatabaseError e = failureOf([&] { echo(1); });
    EXPECT_EQ(e.failure(), Failure::Unreachable) << e.what();
    EXPECT_EQ(e.sentence(), kOutage) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind(std::string(kOutage) + "\n", 0), 0u) << e.what();
    EXPECT_FALSE(c_.connected());
    EXPECT_EQ(c_.engine(), Engine::PostgreSQL);
    // Each call tries to connect again, once, and tells the outage again.
    EXPECT_EQ(failureOf([&] { rows(); }).sentence(), kOutage);
    // Opening again does not return early on the broken link.
    EXPECT_EQ(failureOf([&] { c_.open(); }).sentence(), kOutage);
    server_->resume();
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(c_.connected());
}

TEST_F(OutageTest, WorkOfATransactionWhoseLinkBrokeIsNeverRedone) {
    c_.beginTrans();
    c_.execute("INSERT INTO T (A) VALUES (1)");
    server_->halt();
    server_->resume();
    EXPECT_EQ(failureOf([&] { c_.execute("INSERT INTO T (A) VALUES (2)"); }).failure(),
              Failure::Unreachable);
    // The server dropped the transaction: nothing more of it goes anywhere,
    // not even to a new session on its own.
    EXPECT_TRUE(c_.inTransaction());
    EXPECT_EQ(failureOf([&] { c_.execute("INSERT INTO T (A) VALUES (3)"); }).failure(),
              Failure::Unreachable);
    EXPECT_EQ(failureOf([&] { c_.commitTrans(); }).failure(), Failure::Unreachable);
    EXPECT_FALSE(c_.inTransaction());
    EXPECT_EQ(rows(), 0);

    // The guard's rollback ends a lost transaction quietly.
    {
        Transaction tx(c_);
        c_.execute("INSERT INTO T (A) VALUES (4)");
        server_->halt();
        server_->resume();
        EXPECT_THROW(c_.execute("INSERT INTO T (A) VALUES (5)"), EDatabaseError);
    }
    EXPECT_FALSE(c_.inTransaction());
    EXPECT_EQ(rows(), 0);
}

TEST_F(OutageTest, AFrozenServerEndsInTheOutageMessageWithinTheBound) {
    const milliseconds bound = frozenBound();
    c_.timeout = bound;
    EXPECT_EQ(echo(1), 1);
    Frozen frozen(*server_);

    Clock::time_point start = Clock::now();
    EDatabaseError e = failureOf([&] { echo(2); });
    const milliseconds statement = elapsedSince(start);
    EXPECT_EQ(e.sentence(), kOutage) << e.what();
    figure("frozen server to outage message, statement", statement);
    EXPECT_LT(statement, bound + milliseconds(5000));

    // Still frozen: the next call connects again and gives up within the bound too.
    start = Clock::now();
    e = failureOf([&] { echo(3); });
    const milliseconds connect = elapsedSince(start);
    EXPECT_EQ(e.sentence(), kOutage) << e.what();
    figure("frozen server to outage message, connect", connect);
    EXPECT_LT(connect, bound + milliseconds(5000));

    frozen.thaw();
    EXPECT_EQ(echo(4), 4);
}

TEST_F(OutageTest, AFrozenServerInsideATransactionTakesNothingOfIt) {
    c_.timeout = frozenBound();
    c_.beginTrans();
    c_.execute("INSERT INTO T (A) VALUES (1)");
    {
        Frozen frozen(*server_);
        EXPECT_EQ(failureOf([&] { c_.execute("INSERT INTO T (A) VALUES (2)"); }).sentence(),
                  kOutage);
    }
    c_.rollbackTrans();
    EXPECT_EQ(rows(), 0);
}

}  // namespace
