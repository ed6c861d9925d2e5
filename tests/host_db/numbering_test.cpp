// The numbering service on every engine: widths, keys, runs, the monthly
// restart of description numbers, and many processes drawing at once.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "host/conexao.h"
#include "host/proxcodigo.h"
#include "schema/schema.h"
#include "schema/spawn.h"
#include "support/db_test.h"

using host::TdtmQorProxCodigo;
using platform::DateTime;
using platform::db::EDatabaseError;

namespace {

// Draws numbers from counters kept in the database and checks them as zero-filled text. A counter
// belongs to a kind and its key, and a draw may take several numbers at once, giving back the
// first. Draws made through TdtmQorProxCodigo belong to the transaction open on its connection,
// while ReservedNumbers takes a block at a time and hands it out number by number. Each test
// starts from a newly created schema, since the expected literals count from 1.
class Numbering : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        schema::createSchema(db(), false);
    }
};

TEST_P(Numbering, NumbersHaveTheirWidthAndRunPerKey) {
    TdtmQorProxCodigo n(db());
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000001");
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000002");
    EXPECT_EQ(n.PrxVendaRest("0002"), "0000000001");
    EXPECT_EQ(n.PrxComandaVen("0001"), "0000000001");  // a counter of its own

    const DateTime opening = DateTime::fromDateTime(2026, 12, 18, 8, 0, 0);
    EXPECT_EQ(n.PrxMovCaixa("0001", "002", opening, 5), "0000000001");
    // The last argument is how many numbers to take: the draw of 5 covered 1 to 5, so this one
    // gives 6. The later opening date does not start the count again.
    EXPECT_EQ(n.PrxMovCaixa("0001", "002", opening.addDays(1), 1), "0000000006");
    EXPECT_EQ(n.PrxMovCaixa("0001", "003", opening, 1), "0000000001");

    // Three items take 001 to 003 and the first is returned, so the next draw gives 004.
    EXPECT_EQ(n.PrxItemComanda("0001", "0000000001", 3), "001");
    EXPECT_EQ(n.PrxItemComanda("0001", "0000000001", 1), "004");
    EXPECT_EQ(n.PrxItemComanda("0001", "0000000002", 1), "001");
}

TEST_P(Numbering, DescriptionNumbersStartAgainEveryMonth) {
    TdtmQorProxCodigo n(db());
    const DateTime dec = DateTime::fromDateTime(2026, 12, 31, 23, 59, 59);
    const DateTime jan = DateTime::fromDateTime(2027, 1, 1, 0, 0, 0);
    EXPECT_EQ(n.PrxDsComanda("0001", dec), "0000000001");
    // Thirty days before 31 December is 1 December, so the same month's counter goes on to 2.
    EXPECT_EQ(n.PrxDsComanda("0001", dec.addDays(-30)), "0000000002");
    EXPECT_EQ(n.PrxDsComanda("0001", jan), "0000000001");
    EXPECT_EQ(n.PrxDsComanda("0002", jan), "0000000001");
    // Each month keeps its own counter: December goes on at 3 after January was drawn. The year
    // counts too, so December 2027 starts at 1.
    EXPECT_EQ(n.PrxDsComanda("0001", dec), "0000000003");
    EXPECT_EQ(n.PrxDsComanda("0001", DateTime::fromDate(2027, 12, 5)), "0000000001");
}

TEST_P(Numbering, BadArgumentsAndUsedUpCountersFail) {
    TdtmQorProxCodigo n(db());
    EXPECT_THROW(n.PrxVendaRest(""), EDatabaseError);
    EXPECT_THROW(n.PrxItemComanda("0001", "0000000001", 0), EDatabaseError);
    EXPECT_THROW(n.PrxMovCaixa("0001", "", DateTime(), 1), EDatabaseError);

    // Raises the counter to 998; the second call, with 5, changes nothing. The next draw is 999,
    // the last that fits in three digits, and the one after it must fail rather than widen to
    // 1000.
    TdtmQorProxCodigo::AjustaContador(db(), TdtmQorProxCodigo::kItemComanda, "0001", "0000000009", 998);
    TdtmQorProxCodigo::AjustaContador(db(), TdtmQorProxCodigo::kItemComanda, "0001", "0000000009", 5);
    EXPECT_EQ(n.PrxItemComanda("0001", "0000000009", 1), "999");  // never lowered
    try {
        n.PrxItemComanda("0001", "0000000009", 1);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("used up"), std::string::npos) << e.what();
    }
}

TEST_P(Numbering, DrawsFollowTheCallersTransaction) {
    TdtmQorProxCodigo n(db());
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000001");
    db().beginTrans();
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000002");
    db().rollbackTrans();
    // Nothing kept the rolled-back number, so it is handed out again.
    EXPECT_EQ(n.PrxVendaRest("0001"), "0000000002");
}

TEST_P(Numbering, ReservedBlocksOfTwoTillsNeverShareANumberAndEachTillsRise) {
    const auto outro = connect();
    host::ReservedNumbers a, b;
    std::set<std::string> dados;
    std::string ultimoA, ultimoB;
    // Three blocks' worth of draws makes each till reserve again while the other is drawing too.
    // Numbers can be compared as text because their width is fixed, and the empty starting value
    // is below all of them.
    for (int i = 0; i < 3 * host::ReservedNumbers::kBlock; ++i) {
        const std::string na = a.next(db(), TdtmQorProxCodigo::kVendaRest, "0001");
        const std::string nb = b.next(*outro, TdtmQorProxCodigo::kVendaRest, "0001");
        EXPECT_GT(na, ultimoA);
        EXPECT_GT(nb, ultimoB);
        ultimoA = na, ultimoB = nb;
        EXPECT_TRUE(dados.insert(na).second) << na;
        EXPECT_TRUE(dados.insert(nb).second) << nb;
    }
    // A block taken inside a transaction that is rolled back is given up with it.
    {
        // Not committed, so leaving the scope rolls the reservation back.
        platform::db::Transaction tx(db());
        host::ReservedNumbers c;
        dados.insert(c.next(db(), TdtmQorProxCodigo::kComandaVen, "0001"));
    }
    EXPECT_TRUE(dados.count(TdtmQorProxCodigo(*outro).PrxComandaVen("0001"))) << "drawn again after the rollback";
    // The plain draws go on above every block handed out.
    EXPECT_GT(TdtmQorProxCodigo(db()).PrxVendaRest("0001"), *dados.rbegin());
}

TEST_P(Numbering, ConcurrentProcessesNeverShareANumber) {
    const int processes = isSQLite() ? 4 : 8;
    const int rounds = 40;
    std::vector<spawn_test::Child> children;
    // All children are started before the first is waited for; waiting inside this loop would run
    // them one after another, with no contention to test.
    for (int i = 0; i < processes; ++i)
        children.push_back(spawn_test::start({DESKDB_EXE, "draw-numbers", connectionString(),
                                              "--branch", "0001", "--rounds", std::to_string(rounds)},
                                             tempDir(), i));
    std::map<std::string, std::set<std::string>> seen;
    size_t drawn = 0;
    for (const spawn_test::Child& c : children) {
        spawn_test::Result r = spawn_test::wait(c);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::istringstream lines(r.out);
        std::string kind, number;
        while (lines >> kind >> number) {
            ++drawn;
            EXPECT_TRUE(seen[kind].insert(number).second) << kind << " " << number << " twice";
        }
    }
    // A round draws one number of each of three kinds: with 4 processes, 4 * 40 * 3 = 480.
    EXPECT_EQ(drawn, static_cast<size_t>(processes * rounds * 3));
    for (const char* kind : {"V", "C", "D"}) {
        ASSERT_EQ(seen[kind].size(), static_cast<size_t>(processes * rounds)) << kind;
        // Consecutive from 1: nothing lost, nothing twice.
        EXPECT_EQ(*seen[kind].begin(), "0000000001");
        char last[16];
        // With 4 processes the last number is 0000000160. That many distinct numbers, the lowest 1
        // and the highest 160, leave no room for a gap.
        std::snprintf(last, sizeof last, "%010d", processes * rounds);
        EXPECT_EQ(*seen[kind].rbegin(), last);
    }
}

INSTANTIATE_DB_TEST_SUITE_P(Numbering);

}  // namespace
