// Subgroup quantity-discount data.
#include "escrita_fixture.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Covers the two reads and the one write behind quantity discounts. A product leads to its group
// and subgroup, that pair leads to the discount bands, and the resulting amount is stored on the
// order's tab. The reads return a packet, with zero rows when nothing matches, and text when the
// database fails; the write returns an unassigned value.
class DescontoTest : public WriteTest {};

TEST_P(DescontoTest, SubgroupAndBandsComeWithBothEnds) {
    exec("INSERT INTO PRSUBGRPROD (CDPRODUTO, CDGRUPPROD, CDSUBGRPROD) VALUES ('P1', 'G1', 'S1')");
    exec("INSERT INTO DESCQTDESUB (CDGRUPPROD, CDSUBGRPROD, NRFAIXADESC, QTINICIALFX, QTFINALFX, QTPERCDESC)"
         " VALUES ('G1', 'S1', '1', 1, 5, 2.5)");
    exec("INSERT INTO DESCQTDESUB (CDGRUPPROD, CDSUBGRPROD, NRFAIXADESC, QTINICIALFX, QTFINALFX, QTPERCDESC)"
         " VALUES ('G1', 'S1', '2', 6, 10, 5)");
    // The same subgroup code under another group: this 50 percent band would turn up if the read
    // filtered by subgroup alone.
    exec("INSERT INTO DESCQTDESUB (CDGRUPPROD, CDSUBGRPROD, NRFAIXADESC, QTINICIALFX, QTFINALFX, QTPERCDESC)"
         " VALUES ('G2', 'S1', '1', 1, 99, 50)");

    const Variant sub = getSubGrProd("P1");
    ASSERT_TRUE(sub.isPacket()) << falha(sub);
    ASSERT_EQ(sub.asPacket().rowCount(), 1u);
    EXPECT_EQ(sub.asPacket().value(0, "CDGRUPPROD").asString(), "G1");
    EXPECT_EQ(sub.asPacket().value(0, "CDSUBGRPROD").asString(), "S1");

    const Variant faixas = getDescQtdeSub("G1", "S1");
    ASSERT_TRUE(faixas.isPacket()) << falha(faixas);
    const DataPacket& p = faixas.asPacket();
    // Keying the bands by their start makes the comparison independent of the order in which the
    // rows arrive.
    std::map<double, std::pair<double, double>> porInicio;
    for (size_t i = 0; i < p.rowCount(); ++i)
        porInicio[p.value(i, "QTINICIALFX").asFloat()] = {p.value(i, "QTFINALFX").asFloat(),
                                                          p.value(i, "QTPERCDESC").asFloat()};
    const std::map<double, std::pair<double, double>> esperado = {{1, {5, 2.5}}, {6, {10, 5}}};
    EXPECT_EQ(porInicio, esperado);

    for (const Variant& vazio : {getSubGrProd("P9"), getDescQtdeSub("G1", "S9")}) {
        ASSERT_TRUE(vazio.isPacket()) << falha(vazio);
        EXPECT_EQ(vazio.asPacket().rowCount(), 0u);
    }
}

TEST_P(DescontoTest, DiscountIsStoredOnTheTabEvenWhenZero) {
    pedido("0000000001", "0000000011", "DLV_11");
    const std::string desconto = "SELECT VRDESCOMANDA FROM COMANDAVEN WHERE NRVENDAREST = '0000000001'";
    EXPECT_TRUE(setDescQtdeSub("0001", "0000000001", "0000000011", 3.75).isUnassigned());
    EXPECT_DOUBLE_EQ(valor(desconto).asFloat(), 3.75);
    EXPECT_TRUE(setDescQtdeSub("0001", "0000000001", "0000000011", 0).isUnassigned());
    // Tells a stored zero from a column set to null: the 3.75 has to be replaced by 0, not
    // cleared.
    EXPECT_FALSE(valor(desconto).isNull());
    EXPECT_DOUBLE_EQ(valor(desconto).asFloat(), 0);
    // No tab has number 0000000099. The reply is the same as on success, and the order's real tab
    // keeps 0 instead of taking 9.
    EXPECT_TRUE(setDescQtdeSub("0001", "0000000001", "0000000099", 9).isUnassigned());
    EXPECT_DOUBLE_EQ(valor(desconto).asFloat(), 0);
}

TEST_P(DescontoTest, FailuresComeBackAsText) {
    exec("ALTER TABLE DESCQTDESUB RENAME TO DESCQTDESUB_FORA");
    exec("ALTER TABLE PRSUBGRPROD RENAME TO PRSUBGRPROD_FORA");
    // The error text is put in upper case first because the engines may spell the table name in
    // different case.
    EXPECT_NE(maiusculas(falha(getDescQtdeSub("G1", "S1"))).find("DESCQTDESUB"), std::string::npos);
    EXPECT_NE(maiusculas(falha(getSubGrProd("P1"))).find("PRSUBGRPROD"), std::string::npos);
}

INSTANTIATE_DB_TEST_SUITE_P(DescontoTest);

}  // namespace
}  // namespace service_write_test
