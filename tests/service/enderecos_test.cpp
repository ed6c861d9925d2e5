// Delivery addresses of a consumer, branch addresses and an order's client.
#include "servico_fixture.h"

namespace service_test {
namespace {

class EnderecosTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        if (IsSkipped()) return;
        filialBase();
    }

    void venda(const std::string& nrSeq, const std::string& consumidorCodigo,
               const std::string& rua, const std::string& bairro) {
        insere("VENDA", {{"CDFILIAL", "0001"}, {"CDCAIXA", "001"}, {"NRSEQVENDA", nrSeq},
                         {"CDLOJA", "01"}, {"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", consumidorCodigo},
                         {"DTVENDA", DateTime::fromDate(2025, 3, 1)}, {"IDSITUVENDA", "O"},
                         {"NRCEPCONSVENDA", "13000-000"}, {"DSENDECONSVENDA", rua},
                         {"NRENDECONSVENDA", "100"}, {"CDPAIS", "1058"}, {"SGESTADO", "SP"},
                         {"CDMUNICIPIO", "0001"}, {"CDBAIRRO", bairro},
                         {"DSREFENDCONSVEN", "portão azul"}});
    }
    void registrado(const std::string& seq, const std::string& consumidorCodigo,
                    const std::string& rua, const std::string& bairro) {
        insere("ENDECONS", {{"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", consumidorCodigo},
                            {"NRSEQENDECONS", seq}, {"NRCEPCONS", "13000-000"},
                            {"DSENDECONS", rua}, {"NRENDECONS", "100"}, {"CDPAIS", "1058"},
                            {"SGESTADO", "SP"}, {"CDMUNICIPIO", "0001"}, {"CDBAIRRO", bairro},
                            {"DSREFERENDECONS", "portão azul"}});
    }
};

TEST_P(EnderecosTest, AddressesOfSalesAndRegisteredOnesWithoutRepeats) {
    venda("0000000001", "K1", "Rua A", "B1");
    venda("0000000002", "K1", "Rua A", "B1");  // the same address again
    venda("0000000003", "K1", "Rua Sem Bairro", "ZZ");  // no district row: left out
    venda("0000000004", "K2", "Rua de Outro", "B1");
    registrado("001", "K1", "Rua A", "B1");  // equal in every column to the sales' one
    registrado("002", "K1", "Rua B", "QQ");  // registered: places are optional
    registrado("001", "K2", "Rua de Outro 2", "B1");

    const Variant r = GetUltEnderecos("C1", "K1");
    ASSERT_TRUE(r.isPacket()) << falha(r);
    const DataPacket& p = r.asPacket();
    EXPECT_EQ(coluna(p, "DSENDECONSVENDA"), (std::multiset<std::string>{"Rua A", "Rua B"}));
    EXPECT_EQ(p.field(0).name, "NRCEPCONSVENDA");
    EXPECT_EQ(p.field(13).name, "DSREFENDCONSVEN");
    for (size_t i = 0; i < p.rowCount(); ++i) {
        if (p.value(i, "DSENDECONSVENDA").asString() == "Rua A") {
            EXPECT_EQ(p.value(i, "NMBAIRRO").asString(), "Cambuí");
            EXPECT_EQ(p.value(i, "QTHORAENTREGA").asString(), "0030");
            EXPECT_EQ(p.value(i, "NMMUNICIPIO").asString(), "Campinas");
            EXPECT_EQ(p.value(i, "DSREFENDCONSVEN").asString(), "portão azul");
        } else {
            EXPECT_TRUE(p.value(i, "CDBAIRRO").isNull());
            EXPECT_TRUE(p.value(i, "NMBAIRRO").isNull());
            EXPECT_EQ(p.value(i, "CDPAIS").asString(), "1058");
            EXPECT_EQ(p.value(i, "CDMUNICIPIO").asString(), "0001");
        }
    }
}

TEST_P(EnderecosTest, AddressesFailureIsItsText) {
    exec("DROP TABLE ENDECONS");
    EXPECT_NE(falha(GetUltEnderecos("C1", "K1")), "");
}

TEST_P(EnderecosTest, BranchAddressesNeedTheirPlaces) {
    insere("ENDEFILI", {{"CDFILIAL", "0001"}, {"CDPAIS", "1058"}, {"SGESTADO", "SP"},
                        {"CDMUNICIPIO", "0001"}, {"NRCEPFILI", "13010-000"},
                        {"DSENDEFILI", "Av. Central, 1"}, {"NMBAIRFILI", "Centro"}});
    insere("ENDEFILI", {{"CDFILIAL", "0002"}, {"CDPAIS", "1058"}, {"SGESTADO", "SP"},
                        {"CDMUNICIPIO", "9999"}, {"DSENDEFILI", "Cidade desconhecida"}});
    const Variant r = getEndeFili();
    ASSERT_TRUE(r.isPacket()) << falha(r);
    ASSERT_EQ(r.asPacket().rowCount(), 1u);
    EXPECT_EQ(r.asPacket().value(0, "DSENDEFILI").asString(), "Av. Central, 1");
    EXPECT_EQ(r.asPacket().value(0, "NMBAIRFILI").asString(), "Centro");
    EXPECT_EQ(r.asPacket().value(0, "NMMUNICIPIO").asString(), "Campinas");
    EXPECT_EQ(r.asPacket().value(0, "NRCEPFILI").asString(), "13010-000");
    EXPECT_EQ(r.asPacket().field(3).size, 30);

    exec("DROP TABLE ENDEFILI");
    EXPECT_NE(falha(getEndeFili()), "");
}

TEST_P(EnderecosTest, ClientOfAnOrderInAnyBranch) {
    insere("VENDAREST", {{"CDFILIAL", "0002"}, {"NRVENDAREST", "0000000042"}, {"CDCLIENTE", "C7"}});
    EXPECT_EQ(getCliDlv("0000000042"), Variant("C7"));
    EXPECT_EQ(getCliDlv("0000000043"), Variant(""));  // no such order: empty, not a failure
    exec("DROP TABLE VENDAREST");
    EXPECT_NE(falha(getCliDlv("0000000042")), "");
}

INSTANTIATE_DB_TEST_SUITE_P(EnderecosTest);

}  // namespace
}  // namespace service_test
