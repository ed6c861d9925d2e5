/*
 * Gives each database case a private store and removes it afterwards. SetUp settles on a
 * connection string, for a file in the temporary folder or for a random schema on a server, and
 * opens the main connection with it. TearDown undoes only what the members record as made, so it
 * can follow a SetUp that stopped half way.
 */
#include "support/db_test.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace test_support {

using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;

std::string dbTestName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

EDatabaseError failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EDatabaseError& e) {
        return e;
    }
    // A non-fatal failure: the case is marked failed but runs on, so the caller still needs an
    // object to look at. Exceptions of other types pass through.
    ADD_FAILURE() << "the call did not fail";
    return EDatabaseError("(no failure)");
}

std::string postgresTestUrl() {
    const char* url = std::getenv("DESK_TEST_PG_URL");
    return url ? url : "";
}

namespace {

// Each digit takes one generator value modulo 16, so 12 digits carry 48 random bits. The process
// id fills the upper half of the seed, which keeps parallel test processes apart even if
// random_device gives them the same value.
std::string randomHex(size_t n) {
    static thread_local std::mt19937_64 gen{std::random_device{}() ^
                                            (static_cast<uint64_t>(::getpid()) << 32)};
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += digits[gen() % 16];
    return s;
}

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "desk-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, hence the writable string.
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

void DbTest::SetUp() {
    tempDir_ = makeTempDir();
    ASSERT_FALSE(tempDir_.empty()) << "cannot create a temporary folder";
    if (isSQLite()) {
        connectionString_ = "sqlite:" + tempDir_ + "/test.db";
    } else {
        adminUrl_ = postgresTestUrl();
        // The skip leaves SetUp with the folder already made; TearDown still runs and removes it.
        if (adminUrl_.empty())
            GTEST_SKIP() << "PostgreSQL cases need DESK_TEST_PG_URL "
                            "(scripts/pg-test-server.sh start DIR prints one)";
        schema_ = "t_" + randomHex(12);
        try {
            Connection admin;
            admin.connectionString = adminUrl_;
            admin.open();
            admin.execute("CREATE SCHEMA " + schema_);
        } catch (const EDatabaseError& e) {
            // With the name cleared, TearDown does not try to drop a schema that was never
            // created.
            schema_.clear();
            FAIL() << "test PostgreSQL server: " << e.what();
        }
        // A URI that already has a query part gets "&", one without gets "?". The %3D is an
        // encoded "=", so the server receives -csearch_path=t_ and the digits.
        connectionString_ = adminUrl_ + (adminUrl_.find('?') == std::string::npos ? "?" : "&") +
                            "options=-csearch_path%3D" + schema_;
    }
    try {
        // The case's database is created here, on purpose; every other
        // connection opens it as it is.
        db_ = std::make_unique<Connection>();
        db_->connectionString = connectionString_;
        db_->createIfMissing = true;
        db_->open();
    } catch (const EDatabaseError& e) {
        FAIL() << e.what();
    }
}

void DbTest::TearDown() {
    // Closed before the drop, which would otherwise wait for any lock this connection still holds.
    if (db_) db_->close();
    db_.reset();
    if (!schema_.empty()) {
        try {
            Connection admin;
            admin.connectionString = adminUrl_;
            admin.open();
            admin.execute("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const EDatabaseError& e) {
            ADD_FAILURE() << "dropping the test schema: " << e.what();
        }
    }
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

std::unique_ptr<Connection> DbTest::connect() const {
    auto c = std::make_unique<Connection>();
    c->connectionString = connectionString_;
    c->open();
    return c;
}

std::string DbTest::value(const std::string& sql) {
    const platform::db::ResultSet rs = db().query(sql);
    return rs.rows.empty() ? std::string() : rs.rows[0][0].asString();
}

int64_t DbTest::count(const std::string& sql) {
    // at() throws when the query gives no row, where value() returns an empty string.
    return db().query(sql).rows.at(0).at(0).asInteger();
}

int64_t DbTest::countRows(const std::string& table) {
    return count("SELECT COUNT(*) FROM " + table);
}

}  // namespace test_support
