// The data service while the central database cannot be reached: every
// function tells it in its own result convention, the consumer lists do not
// pass it off as "nobody", and the first call after the outage works.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/conexao.h"
#include "platform/db/database.h"
#include "schema/schema.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "support/order_packets.h"
#include "support/own_server.h"

namespace {

using platform::Variant;
using platform::db::EDatabaseError;
using platform::db::Failure;
using test_support::Frozen;
using test_support::OwnServer;

const std::string kOutage = "Não foi possível falar com o banco de dados central.";

// A result that is no text gives an empty string, so comparing it with kOutage fails instead of
// throwing. Without a line break find() gives npos and the whole text is kept.
std::string firstLine(const Variant& v) {
    const std::string s = v.isText() ? v.asString() : std::string();
    return s.substr(0, s.find('\n'));
}

class ServiceOutageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = &OwnServer::get();
        // The skip leaves SetUp at once, before a service is created; TearDown still runs, and
        // deleting a null pointer there does nothing.
        if (server_->url().empty()) GTEST_SKIP() << "no server of our own: " << server_->failure();
        {
            platform::db::Connection c;
            c.connectionString = server_->url();
            c.open();
            schema::createSchema(c, true);
        }
        ::setenv("DESK_DB_URL", server_->url().c_str(), 1);
        ::setenv("DESK_DB_TIMEOUT", "2", 1);
        host::RegisterDatabaseRoutines();
        rdmVendas = new TrdmVendas();
        // The settings are taken when the module connects, so both variables have to be set before
        // this call.
        rdmVendas->MtsDataModuleActivate();
    }
    void TearDown() override {
        delete rdmVendas;
        rdmVendas = nullptr;
        ::unsetenv("DESK_DB_TIMEOUT");
    }
    OwnServer* server_ = nullptr;
};

TEST_F(ServiceOutageTest, EveryFunctionTellsTheOutageAndTheNextCallAfterItWorks) {
    // DESK_DB_TIMEOUT is in seconds: 2 becomes 2000 ms.
    EXPECT_EQ(rdmVendas->adcVendas.timeout, std::chrono::milliseconds(2000));
    server_->halt();
    EXPECT_EQ(firstLine(GetPedidos("C1", "K1")), kOutage);
    EXPECT_EQ(firstLine(setAlteraOrigemPed("0001", "01", "1", "1", "DLV_QOR")), kOutage);
    try {
        // A list function returns a Query pointer, which has no room for a failure text, so the
        // outage comes as an exception.
        GetTodosCons("0001", "T", "T");
        ADD_FAILURE() << "an unreachable database read as an empty consumer list";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.failure(), Failure::Unreachable);
        EXPECT_EQ(e.sentence(), kOutage);
    }
    server_->resume();
    // The test does not activate the module again: the same object has to reconnect by itself.
    EXPECT_TRUE(GetPedidos("C1", "K1").isArray());
    platform::db::Query* lista = GetTodosCons("0001", "T", "T");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->recordCount(), 0);
}

TEST_F(ServiceOutageTest, AListReopenedWithItsFilterOnTellsTheOutageWhenTheFilterRunsIt) {
    // As each identification does: the list reopened with the filter still on
    // runs its statement only when the next filter is set.
    for (int i = 0; i < 2; ++i) {
        // The first round leaves the filter on, so the second reopens the list in the same state
        // as the call made during the outage.
        platform::db::Query* lista = GetTodosCons("0001", "T", "T");
        lista->setFiltered(false);
        lista->setFilter("NRTELECONS = '1999'");
        lista->setFiltered(true);
        ASSERT_EQ(lista->recordCount(), 0);
    }
    server_->halt();
    try {
        platform::db::Query* lista = GetTodosCons("0001", "T", "T");
        lista->setFiltered(false);
        lista->setFilter("NRTELECONS = '2888'");
        lista->setFiltered(true);
        ADD_FAILURE() << "an unreachable database read as an empty consumer list";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.failure(), Failure::Unreachable);
    } catch (const std::exception& e) {
        // Catching the other exceptions here lets the test go on to resume(), so the server is not
        // left halted.
        ADD_FAILURE() << e.what();
    }
    server_->resume();
}

TEST_F(ServiceOutageTest, AFrozenServerEndsAWriteInTheOutageMessageWithNothingStored) {
    Variant r;
    {
        // The freeze has to end with this block, because the count below needs a server that
        // answers; r is declared outside to outlive it.
        Frozen frozen(*server_);
        r = setGravaPedido("S", "0001", "01", "C1", "K1", "OPER", Variant(),
                           Variant(test_support::orderAddress()), Variant(),
                           "001", "DLV_QOR", "N", 4.0, "S", "D", "");
    }
    EXPECT_EQ(firstLine(r), kOutage);
    // A connection apart from the service's sees what was committed, not a write still open there.
    platform::db::Connection c;
    c.connectionString = server_->url();
    c.open();
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM VENDAREST").rows.at(0).at(0).asInteger(), 0);
}

}  // namespace
