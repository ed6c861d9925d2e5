// deskdb as a process: init, demo, check, refusals and usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "schema/schema.h"
#include "schema/spawn.h"
#include "support/db_test.h"

namespace {

class Deskdb : public test_support::DbTest {
protected:
    spawn_test::Result run(std::vector<std::string> args) {
        args.insert(args.begin(), DESKDB_EXE);
        return spawn_test::run(args, tempDir());
    }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_P(Deskdb, InitDemoCheckOnANewDatabase) {
    spawn_test::Result r = run({"check", connectionString()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.out, "missing table FILIAL")) << r.out;

    r = run({"init", connectionString()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = run({"demo", connectionString()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = run({"check", connectionString()});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(contains(r.out, "schema complete")) << r.out;
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 8);
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CARDAPIOPRECO").rows[0][0].asInteger(), 65)
        << "the demo menu comes with the demo data";

    r = run({"init", connectionString()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "already has tables")) << r.err;
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 8);

    r = run({"demo", connectionString()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "already")) << r.err;

    r = run({"init", connectionString(), "--force"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 0);
}

// The host's tables, every one, come with the schema; --force replaces them,
// rows of the append-only log included, and the capture trigger with them.
TEST_P(Deskdb, InitCreatesEveryHostTableAndForceReplacesThem) {
    spawn_test::Result r = run({"init", connectionString()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> existing = schema::existingTables(db());
    for (const char* t : {"CARDAPIOGRUPO", "CARDAPIOSUBGRUPO", "CARDAPIOPRECO", "OPERADOR",
                          "OPERADORACESSO", "LOGACESSO", "MOTIVOCANC", "ITCANCCOMANDA",
                          "MOVCAIXADLVREMOV", "LOGACESSOREC"})
        EXPECT_NE(std::find(existing.begin(), existing.end(), t), existing.end()) << t;
    EXPECT_EQ(schema::checkSchema(db()), std::vector<std::string>{});

    auto removeAPaymentLine = [this] {
        db().execute("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV) VALUES"
                     " ('0001', '0000000001', '0000000001')");
        db().execute("DELETE FROM MOVCAIXADLV");
    };
    removeAPaymentLine();
    db().execute("INSERT INTO LOGACESSO (DTHRLOG, CDOPERACAO, IDRESULTADO) VALUES"
                 " ('2026-12-20 10:00:00', 'ALT_REC', 'I')");
    EXPECT_EQ(countRows("MOVCAIXADLVREMOV"), 1);

    r = run({"init", connectionString(), "--force"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(countRows("LOGACESSO"), 0);
    EXPECT_EQ(countRows("MOVCAIXADLVREMOV"), 0);
    removeAPaymentLine();
    EXPECT_EQ(countRows("MOVCAIXADLVREMOV"), 1) << "the new MOVCAIXADLV has the capture trigger";

    db().execute(isSQLite() ? "DROP TRIGGER MOVCAIXADLV_REMOCAO"
                            : "DROP TRIGGER MOVCAIXADLV_REMOCAO ON MOVCAIXADLV");
    r = run({"check", connectionString()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.out, "missing trigger MOVCAIXADLV_REMOCAO")) << r.out;
}

TEST_P(Deskdb, SynthShowsProgressAndUsageErrorsExitWithTwo) {
    spawn_test::Result r = run({"synth", connectionString(), "--consumers", "300", "--orders-per-consumer", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "consumers")) << r.err;
    EXPECT_TRUE(contains(r.out, "300 consumers")) << r.out;

    r = run({"synth", connectionString(), "--catalogue", "500"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "branch 0900: 500 products priced (500 new)")) << r.out;
    r = run({"synth", connectionString(), "--catalogue", "600", "--branch", "0001"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "branch 0001: 600 products priced (100 new)")) << r.out;
    r = run({"synth", connectionString(), "--catalogue", "10"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "synthetic catalogue already")) << r.err;

    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"synth", connectionString(), "--consumers", "ten", "--orders-per-consumer", "1"},
             {"synth", connectionString(), "--consumers", "10"},
             {"synth", connectionString()},
             {"synth", connectionString(), "--catalogue"},
             {"init"},
             {"drop", connectionString()}}) {
        r = run(bad);
        EXPECT_EQ(r.exitCode, 2) << bad[0];
        EXPECT_TRUE(contains(r.err, "usage:")) << r.err;
    }
    r = run({"check", "mysql://u:pw@h/db"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(contains(r.err, "names no known database engine")) << r.err;
}

TEST_P(Deskdb, OnlyInitCreatesADatabaseFile) {
    if (!isSQLite()) GTEST_SKIP() << "a database file of the SQLite engine";
    const std::string path = tempDir() + "/new.db";
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"demo", "sqlite:" + path},
             {"check", "sqlite:" + path},
             {"synth", "sqlite:" + path, "--consumers", "3", "--orders-per-consumer", "1"}}) {
        spawn_test::Result r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[0];
        EXPECT_TRUE(contains(r.err, "does not exist")) << r.err;
        EXPECT_FALSE(std::filesystem::exists(path)) << args[0];
    }
    ASSERT_EQ(run({"init", "sqlite:" + path}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_P(Deskdb, NoMessageRepeatsAnArgumentThatMayHoldAPassword) {
    const std::string secret = "Pw-9xQz-secret";
    const std::string url = "postgresql://caixa:" + secret + "@127.0.0.1:1/desk";
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {url, "init"},
             {"init", connectionString(), secret},
             {"init", connectionString(), "--password=" + secret},
             {"demo", connectionString(), url},
             {"synth", connectionString(), "--consumers", secret, "--orders-per-consumer", "1"},
             {"check", url}}) {
        spawn_test::Result r = run(args);
        EXPECT_NE(r.exitCode, 0) << args[0];
        EXPECT_FALSE(contains(r.err, secret)) << r.err;
        EXPECT_FALSE(contains(r.out, secret)) << r.out;
    }
    // What is safe to show still is: the command, the option, the URL without its password.
    EXPECT_TRUE(contains(run({"drop", connectionString()}).err, "unknown command drop"));
    EXPECT_TRUE(contains(run({"init", connectionString(), "--forse"}).err, "unknown option --forse"));
    EXPECT_TRUE(contains(run({url, "init"}).err, "postgresql://caixa:***@127.0.0.1:1/desk"));
}

INSTANTIATE_DB_TEST_SUITE_P(Deskdb);

}  // namespace
