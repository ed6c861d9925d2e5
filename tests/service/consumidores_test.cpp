// Consumer lists: the branch's active and inactive consumers as open queries,
// and a client's consumer list.
#include "servico_fixture.h"

namespace service_test {
namespace {

using platform::db::Query;

class ConsumidoresTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) return;
        filialBase();
        insere("FILIAL", {{"CDFILIAL", "0002"}, {"NMFILIAL", "Outra"}});
        insere("CLIENTE", {{"CDCLIENTE", "C2"}, {"NMFANTCLIE", "Sem permissão"}});
        insere("CLIENFILIAL", {{"CDCLIENTE", "C2"}, {"CDFILIAL", "0001"}, {"IDPERMVENDAQOR", "N"}});
        insere("CLIENTE", {{"CDCLIENTE", "C3"}, {"NMFANTCLIE", "Outra filial"}});
        insere("CLIENFILIAL", {{"CDCLIENTE", "C3"}, {"CDFILIAL", "0002"}, {"IDPERMVENDAQOR", "S"}});
        consumidor("C1", "K1", "Ana", "1", "1999");
        consumidor("C1", "K2", "Bruno", "1", "2888");
        consumidor("C1", "K3", "Carla", "2", "1999");
        consumidor("C2", "K4", "Davi", "1", "1999");
        consumidor("C3", "K5", "Elis", "1", "1999");
    }

    static std::multiset<std::string> chaves(Query& q) {
        std::multiset<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.insert(q.fieldByName("CDCLIENTE").asString() + "/" +
                       q.fieldByName("CDCONSUMIDOR").asString());
        return out;
    }
};

TEST_P(ConsumidoresTest, ActiveConsumersOfClientsServedAtTheBranch) {
    struct Caso {
        const char* consumidor;
        const char* cliente;
        std::multiset<std::string> esperado;
    };
    const Caso casos[] = {
        {"T", "T", {"C1/K1", "C1/K2"}},
        {"K1", "T", {"C1/K1"}},
        {"T", "C1", {"C1/K1", "C1/K2"}},
        {"K2", "C1", {"C1/K2"}},
        {"K3", "C1", {}},  // inactive
        {"K4", "C2", {}},  // client not allowed at the branch
        {"K5", "C3", {}},  // client of another branch
        {"K1", "C2", {}},
    };
    for (const Caso& c : casos) {
        Query* q = GetTodosCons("0001", c.consumidor, c.cliente);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(chaves(*q), c.esperado) << c.consumidor << " " << c.cliente;
    }
}

TEST_P(ConsumidoresTest, ConsumerListIsOpenOnItsFirstRowWithItsPersistentFields) {
    Query* q = GetTodosCons("0001", "K1", "C1");
    ASSERT_TRUE(q->active());
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(q->fieldCount(), 53);
    EXPECT_EQ(q->field(0).fieldName(), "CDCLIENTE");
    EXPECT_EQ(q->field(52).fieldName(), "IDCLIENPRIN");
    EXPECT_EQ(q->fieldByName("NRTELECONS").displayLabel(), "Telefone(1)");
    EXPECT_EQ(q->fieldByName("VRAVIDEBCONS").displayLabel(), "Valor à vista Déb. Cons.");
    EXPECT_EQ(q->fieldByName("DSREFERENDECONS").size(), 2000);
    EXPECT_EQ(q->fieldByName("NRENDECONS").size(), 5);
    // Places, client and branch come from their own tables.
    EXPECT_EQ(q->fieldByName("NMCONSUMIDOR").asString(), "Ana");
    EXPECT_EQ(q->fieldByName("NMBAIRRO").asString(), "Cambuí");
    EXPECT_DOUBLE_EQ(q->fieldByName("VRTXENTREGA").asFloat(), 5.5);
    EXPECT_EQ(q->fieldByName("QTHORAENTREGA").asString(), "0030");
    EXPECT_EQ(q->fieldByName("NMMUNICIPIO").asString(), "Campinas");
    EXPECT_EQ(q->fieldByName("NMESTADO").asString(), "São Paulo");
    EXPECT_EQ(q->fieldByName("NMPAIS").asString(), "Brasil");
    EXPECT_EQ(q->fieldByName("NMFANTCLIE").asString(), "Cliente Um");
    EXPECT_EQ(q->fieldByName("NMFILIAL").asString(), "Centro");
    EXPECT_EQ(q->fieldByName("IDCLIENPRIN").asString(), "S");
    EXPECT_EQ(q->fieldByName("DSREFERENDECONS").asString(), "perto da praça");
}

TEST_P(ConsumidoresTest, PlacesThatMatchNoRowAreNull) {
    exec("UPDATE CONSUMIDOR SET CDBAIRRO = 'ZZ' WHERE CDCONSUMIDOR = 'K2'");
    Query* q = GetTodosCons("0001", "K2", "C1");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_TRUE(q->fieldByName("CDBAIRRO").isNull());
    EXPECT_TRUE(q->fieldByName("NMBAIRRO").isNull());
    EXPECT_TRUE(q->fieldByName("VRTXENTREGA").isNull());
    EXPECT_EQ(q->fieldByName("CDMUNICIPIO").asString(), "0001");
}

TEST_P(ConsumidoresTest, DeskFindsTheCallerByFilteringTheList) {
    Query* q = GetTodosCons("0001", "T", "T");
    q->setFilter("NRTELECONS = '1999'");
    q->setFiltered(true);
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("NMCONSUMIDOR").asString(), "Ana");
}

TEST_P(ConsumidoresTest, AfterAFailureTheListIsEmptyButUsable) {
    ASSERT_EQ(GetTodosCons("0001", "T", "T")->recordCount(), 2);
    exec("DROP TABLE CONSUMIDOR");
    for (Query* q : {GetTodosCons("0001", "T", "T"), GetStatusCons("0001", "T", "T")}) {
        ASSERT_NE(q, nullptr);
        EXPECT_TRUE(q->active());
        EXPECT_EQ(q->recordCount(), 0);
        EXPECT_EQ(q->fieldCount(), 53);
        EXPECT_EQ(q->fieldByName("CDCONSUMIDOR").displayLabel(), "Consumidor");
        q->setFilter("NRTELECONS = '1999'");
        q->setFiltered(true);
        EXPECT_EQ(q->recordCount(), 0);
        EXPECT_FALSE(q->locate("CDCONSUMIDOR", Variant("K1")));
        q->setFiltered(false);
    }
}

TEST_P(ConsumidoresTest, AFailureOfAListReopenedWithItsFilterOnLeavesItEmptyButUsable) {
    // As each identification does: reopened with the caller's filter still on,
    // the list runs its statement only for the next filter.
    Query* q = GetTodosCons("0001", "T", "T");
    q->setFilter("NRTELECONS = '1999'");
    q->setFiltered(true);
    ASSERT_EQ(q->recordCount(), 1);
    exec("DROP TABLE CONSUMIDOR");
    q = GetTodosCons("0001", "T", "T");
    EXPECT_TRUE(q->active());
    q->setFiltered(false);
    q->setFilter("NRTELECONS = '2888'");
    EXPECT_NO_THROW(q->setFiltered(true));
    EXPECT_EQ(q->recordCount(), 0);
    EXPECT_EQ(q->fieldCount(), 53);
    q->setFilter("CDCONSUMIDOR = 'K1'");
    EXPECT_EQ(q->recordCount(), 0);
}

TEST_P(ConsumidoresTest, InactiveConsumersWithTheirHiddenFields) {
    Query* q = GetStatusCons("0001", "T", "T");
    EXPECT_EQ(chaves(*q), (std::multiset<std::string>{"C1/K3"}));
    EXPECT_EQ(q->fieldCount(), 53);
    EXPECT_EQ(q->field(3).fieldName(), "VRLIMDEBCONS");
    EXPECT_FALSE(q->fieldByName("VRLIMDEBCONS").visible());
    EXPECT_FALSE(q->fieldByName("NRCELULARCONS").visible());
    EXPECT_EQ(q->fieldByName("NRCELULARCONS").displayLabel(), "Celular");
    EXPECT_TRUE(q->fieldByName("NRTELECONS").visible());
    EXPECT_EQ(q->fieldByName("NRTELECONS").displayLabel(), "Telefone");
    EXPECT_EQ(q->fieldByName("NMMUNICIPIO").size(), 30);
    EXPECT_EQ(q->field(52).fieldName(), "NRENDECONS");
    EXPECT_EQ(chaves(*GetStatusCons("0001", "K1", "C1")), std::multiset<std::string>{});
}

TEST_P(ConsumidoresTest, ClientConsumerListLeavesOutOnlyInactiveOnesAndIgnoresTheDate) {
    insere("CONSUMIDOR", {{"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", "K6"}, {"NMCONSUMIDOR", "Sem situação"}});
    Variant r = GetBaixaTConsumid("C1", DateTime::fromDate(2020, 1, 1));
    ASSERT_TRUE(r.isPacket()) << falha(r);
    EXPECT_EQ(coluna(r.asPacket(), "CDCONSUMIDOR"), (std::multiset<std::string>{"K1", "K2", "K6"}));
    EXPECT_GE(r.asPacket().fieldIndex("NMBAIRRO"), 0);
    EXPECT_EQ(GetBaixaTConsumid("C1", DateTime::fromDate(2031, 7, 9)), r);
}

TEST_P(ConsumidoresTest, ClientConsumerListFailureIsItsText) {
    exec("DROP TABLE CONSUMIDOR");
    EXPECT_NE(falha(GetBaixaTConsumid("C1", DateTime::now())), "");
}

INSTANTIATE_DB_TEST_SUITE_P(ConsumidoresTest);

}  // namespace
}  // namespace service_test
