// The balance procedure ATUALIZA_SALDO_CONS_FKB through the stored-procedure
// call: a PostgreSQL procedure, a registered routine on SQLite, one result.
#include <gtest/gtest.h>

#include "host/conexao.h"
#include "schema/schema.h"
#include "support/db_test.h"

using platform::DateTime;
using platform::Variant;
using platform::db::Parameter;

namespace {

class Balance : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A return inside DbTest::SetUp ends that method alone, so a skipped or failed base set-up
        // has to be checked here before the database is used.
        if (IsSkipped() || HasFailure()) return;
        schema::createSchema(db(), false);
        host::SetADODBSession(db());
    }

    // Adds one statement line for client 1001. NRLINHAEXTCONS is left out of the column list.
    // balances() sorts by it to list the lines in the order they were inserted.
    void line(const char* consumer, const char* family, const DateTime& at, const char* seq,
              const char* kind, double value, double balance) {
        std::vector<Parameter> p(7);
        const char* names[] = {"P_CONS", "P_FAM", "P_DT", "P_SEQ", "P_TP", "P_VR", "P_SALDO"};
        for (int i = 0; i < 7; ++i) p[i].name = names[i];
        p[0].setAsString(consumer);
        p[1].setAsString(family);
        p[2].setAsDateTime(at);
        p[3].setAsString(seq);
        p[4].setAsString(kind);
        p[5].setAsFloat(value);
        p[6].setAsFloat(balance);
        db().execute("INSERT INTO EXTRATOCONS (CDCLIENTE, CDCONSUMIDOR, CDFAMILISALD, DTMOVEXTCONS, "
                     "NRSEQMOVEXT, IDTPMOVEXT, VRMOVEXTCONS, VRSALDCONEXT) VALUES "
                     "('1001', :P_CONS, :P_FAM, :P_DT, :P_SEQ, :P_TP, :P_VR, :P_SALDO)", p);
    }

    // Runs the procedure for client 1001, consumer 1, family CRD, whatever lines exist. Lines of
    // other consumers or families are there to show that they stay untouched.
    void recompute(const DateTime& from) {
        platform::db::StoredProc sp(&db());
        sp.procedureName = "ATUALIZA_SALDO_CONS_FKB";
        sp.parameters().setNames({"P_CDCLIENTE", "P_CDCONSUMIDOR", "P_CDFAMILISALD", "P_DTINIEVOLUCAO"});
        sp.paramByName("P_CDCLIENTE").setAsString("1001");
        sp.paramByName("P_CDCONSUMIDOR").setAsString("1");
        sp.paramByName("P_CDFAMILISALD").setAsString("CRD");
        sp.paramByName("P_DTINIEVOLUCAO").setAsDateTime(from);
        sp.execProc();
    }

    std::vector<double> balances(const char* consumer, const char* family) {
        std::vector<Parameter> p(2);
        p[0].name = "P_CONS";
        p[0].setAsString(consumer);
        p[1].name = "P_FAM";
        p[1].setAsString(family);
        auto rs = db().query("SELECT VRSALDCONEXT FROM EXTRATOCONS WHERE CDCONSUMIDOR = :P_CONS "
                             "AND CDFAMILISALD = :P_FAM ORDER BY NRLINHAEXTCONS", p);
        std::vector<double> out;
        for (const auto& r : rs.rows) out.push_back(r[0].asFloat());
        return out;
    }
};

// Noon is the default hour, so day(2, 0) as a start date lies before the lines of day 2 and takes
// them in.
DateTime day(int d, int h = 12) { return DateTime::fromDateTime(2026, 3, d, h, 0, 0); }

TEST_P(Balance, RunningBalanceFromTheStartDate) {
    // Written out of date order on purpose: the run follows the dates, then
    // the line numbers.
    line("1", "CRD", day(1), "001", "C", 50.00, 50.00);
    // 999 is a wrong balance put in on purpose: a line the run fails to rewrite shows up at once.
    // Day 1 holds its correct 50.00, which the run from day 2 starts from.
    line("1", "CRD", day(3), "002", "C", 0.20, 999);
    line("1", "CRD", day(2), "001", "D", 20.00, 999);
    line("1", "CRD", day(3), "001", "C", 0.10, 999);
    line("1", "CRD", day(4), "001", "D", 0.29, 999);
    line("1", "REF", day(2), "001", "C", 7.00, 111);  // another family
    line("2", "CRD", day(2), "001", "C", 9.00, 222);  // another consumer

    // From 50.00: day 2 debits 20.00 and gives 30.00, day 3/001 adds 0.10 for 30.10, day 3/002
    // adds 0.20 for 30.30, and day 4 debits 0.29 for 30.01. Sequence 001 goes before 002 although
    // it was inserted later. The vectors are compared exactly, so binary noise left in a stored
    // balance would fail.
    recompute(day(2, 0));
    // In insertion order: day 1, day 3/002, day 2, day 3/001, day 4.
    EXPECT_EQ(balances("1", "CRD"), (std::vector<double>{50.00, 30.30, 30.00, 30.10, 30.01}));
    EXPECT_EQ(balances("1", "REF"), std::vector<double>{111});
    EXPECT_EQ(balances("2", "CRD"), std::vector<double>{222});

    // From before the first line the run starts at 0.
    db().execute("UPDATE EXTRATOCONS SET VRSALDCONEXT = 0 WHERE CDCONSUMIDOR = '1'");
    // The balances were set to 0 just before, so the expected figures can come from this run alone
    // and not from the earlier one.
    recompute(day(1, 0));
    EXPECT_EQ(balances("1", "CRD"), (std::vector<double>{50.00, 30.30, 30.00, 30.10, 30.01}));

    // After the last line nothing changes.
    recompute(day(20));
    EXPECT_EQ(balances("1", "CRD"), (std::vector<double>{50.00, 30.30, 30.00, 30.10, 30.01}));
}

// SetADODBSession (run by the fixture) on the PostgreSQL session.
class Session : public Balance {};

TEST_P(Session, ReadsDayFirstDatesAndBoundsWaits) {
    if (!isPostgreSQL()) GTEST_SKIP() << "SQLite keeps the driver's settings";
    EXPECT_EQ(db().query("SHOW DateStyle").rows.at(0).at(0).asString(), "ISO, DMY");
    // 25 cannot be a month, so this cast succeeds only when the session reads the day first.
    EXPECT_EQ(db().query("SELECT CAST('25/12/2026' AS TIMESTAMP)").rows.at(0).at(0).asDateTime(),
              DateTime::fromDate(2026, 12, 25));
    EXPECT_EQ(db().query("SHOW statement_timeout").rows.at(0).at(0).asString(), "1min");
    EXPECT_EQ(db().query("SHOW client_encoding").rows.at(0).at(0).asString(), "UTF8");
}

INSTANTIATE_DB_TEST_SUITE_P(Balance);
INSTANTIATE_DB_TEST_SUITE_P(Session);

}  // namespace
