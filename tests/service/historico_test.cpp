// A consumer's orders and sales with their items.
#include "servico_fixture.h"

namespace service_test {
namespace {

using platform::Row;

// Gives a moment in March 2025, at noon unless an hour is passed, so d has to stay within 1 to 31.
DateTime dia(int d, int h = 12) { return DateTime::fromDateTime(2025, 3, d, h, 0, 0); }

class HistoricoTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // A skip in the base SetUp returns from that function alone; without this check the
        // inserts would run although no schema or service was set up.
        if (IsSkipped()) return;
        filialBase();
        consumidor("C1", "K1", "Ana", "1", "1999");
        insere("PRODUTO", {{"CDPRODUTO", "P1"}, {"NMPRODUTO", "Pizza"}});
    }

    // Writes a sale head for C1/K1 without items. The arrival is 600000 ms, ten minutes, after the
    // sale. Tab number and description tie the sale to an order when they match its tab.
    void venda(const std::string& caixa, const std::string& nrSeq, const DateTime& quando,
               const std::string& situacao = "O", const std::string& nrComanda = "",
               const std::string& dsComanda = "") {
        insere("VENDA", {{"CDFILIAL", "0001"}, {"CDCAIXA", caixa}, {"NRSEQVENDA", nrSeq},
                         {"CDLOJA", "01"}, {"CDCLIENTE", "C1"}, {"CDCONSUMIDOR", "K1"},
                         {"DTVENDA", quando}, {"IDSITUVENDA", situacao},
                         {"DTCHEGAVENDA", quando.addMSecs(600000)},
                         {"NRCOMANDAVND", nrComanda}, {"DSCOMANDAVND", dsComanda}});
    }
    // caixa and nrSeq have to repeat those given to venda(), since they tie the item to its sale.
    // An empty Variant is stored as null, so a test can tell a missing addition or discount from a
    // zero.
    void itemVenda(const std::string& caixa, const std::string& nrSeq, const std::string& nr,
                   const Variant& qt, const Variant& preco, const Variant& acrescimoPreco,
                   const Variant& desconto) {
        insere("ITEMVENDA", {{"CDFILIAL", "0001"}, {"CDCAIXA", caixa}, {"NRSEQVENDA", nrSeq},
                             {"NRSEQITVEND", nr}, {"CDPRODUTO", "P1"}, {"QTPRODVEND", qt},
                             {"VRUNITVEND", preco}, {"VRUNITVENDCL", acrescimoPreco},
                             {"VRDESITVEND", desconto}});
    }

    // Element i of a two-packet result.
    static DataPacket parte(const Variant& r, size_t i) {
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. The failure text is printed with the mismatch, and the caller goes on with an
        // empty packet.
        EXPECT_TRUE(r.isArray()) << falha(r);
        return r.isArray() ? r[i].asPacket() : DataPacket();
    }
    // Row of the packet whose column has the value.
    static int linha(const DataPacket& p, const std::string& campo, const std::string& valor) {
        for (size_t r = 0; r < p.rowCount(); ++r)
            if (p.value(r, campo).asString() == valor) return static_cast<int>(r);
        // A missing value fails the test but does not stop it: the caller goes on with row 0, so
        // later messages may speak of another row.
        ADD_FAILURE() << "no row with " << campo << " = " << valor;
        return 0;
    }
};

// One item line: quantity, price, price addition, discount, surcharge, status.
struct Item {
    Variant qt, preco, acrescimoPreco, desconto, acrescimo, status;
};

TEST_P(HistoricoTest, OrderValueCutsEachItemToTwoDecimals) {
    struct Caso {
        const char* nome;
        std::vector<Item> itens;
        Variant valor;  // null: no value
    };
    const Variant nulo;
    // An item is (price + addition) x quantity - discount + surcharge, cut to cents before the
    // sum. So 1.239 gives 1.23 and 3 x 0.3333 = 0.9999 gives 0.99, together 2.22, where rounding
    // would give 2.24. Two items of 1.005 give 2.00, not the 2.01 of a cut after the sum. The
    // first cases guard against binary fractions: 3 x 1.15 is 3.4499999999999997 as a double, and
    // a plain cut would lose a cent.
    const Caso casos[] = {
        {"3 x 1.15", {{3, 1.15, nulo, nulo, nulo, "1"}}, 3.45},
        {"0.29", {{1, 0.29, nulo, nulo, nulo, "1"}}, 0.29},
        {"cut, not rounded", {{1, 1.239, nulo, nulo, nulo, "1"}, {3, 0.3333, nulo, nulo, nulo, "1"}},
         2.22},
        {"each item is cut", {{1, 1.005, nulo, nulo, nulo, "1"}, {1, 1.005, nulo, nulo, nulo, "1"}},
         2.0},
        {"price addition", {{2, 1.10, 0.25, nulo, nulo, "1"}}, 2.7},
        {"discount and surcharge", {{1, 10, 0, 1.5, 0.75, "3"}}, 9.25},
        {"cancelled item adds nothing", {{1, 10, 0, 0, 0, "1"}, {1, 5, 0, 0, 0, "6"}}, 10.0},
        {"item without status counts", {{1, 4, nulo, nulo, nulo, nulo}}, 4.0},
        {"no items", {}, Variant::null()},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const std::string nr = "00000000" + std::to_string(10 + n);
        pedido(nr, nr, "DLV_" + nr, dia(1 + n));
        int k = 0;
        for (const Item& i : c.itens)
            item(nr, nr, "00" + std::to_string(++k), i.qt, i.preco, i.acrescimoPreco, i.desconto,
                 i.acrescimo, i.status);
        ++n;
    }
    const DataPacket pedidos = parte(GetPedidos("C1", "K1"), 0);
    ASSERT_EQ(pedidos.rowCount(), std::size(casos));
    n = 0;
    for (const Caso& c : casos) {
        const std::string nr = "00000000" + std::to_string(10 + n++);
        // Rows are looked up by order number because the list comes newest first, the reverse of
        // the insertion.
        const Variant& v = pedidos.value(linha(pedidos, "NRVENDAREST", nr), "VALOR");
        // No items means a null value, not 0.0, so that case is checked apart.
        if (c.valor.isNull()) EXPECT_TRUE(v.isNull()) << c.nome << ": " << v.describe();
        else EXPECT_EQ(v.asFloat(), c.valor.asFloat()) << c.nome;  // the very same double
    }
}

TEST_P(HistoricoTest, OrdersNewestFirstWithTheirClosedSaleStoreAndPlaces) {
    // Orders 1, 2 and 3 open on days 1, 3 and 2, so neither insertion order nor the numbers can
    // pass for newest first.
    pedido("0000000001", "0000000001", "DLV_1", dia(1));
    pedido("0000000002", "0000000002", "DLV_2", dia(3));
    pedido("0000000003", "0000000003", "DLV_3", dia(2));
    // Only a sale of situation "O" with the tab's number and description is joined.
    venda("001", "0000000050", dia(3, 13), "O", "0000000002", "DLV_2");
    // Number and description match the third order's tab, so its situation C alone has to keep
    // this sale out of the join.
    venda("001", "0000000051", dia(2, 13), "C", "0000000003", "DLV_3");
    // No BAIRRO row has the code ZZ, which leaves the name to DSBAIRRO and the fee null.
    exec("UPDATE COMANDAVEN SET CDBAIRRO = 'ZZ', DSBAIRRO = 'Bairro livre',"
         " DTENTREGA = '2025-03-25 00:00:00' WHERE NRVENDAREST = '0000000003'");

    const DataPacket p = parte(GetPedidos("C1", "K1"), 0);
    ASSERT_EQ(p.rowCount(), 3u);
    EXPECT_EQ(coluna(p, "NRVENDAREST").size(), 3u);
    EXPECT_EQ(p.value(0, "NRVENDAREST").asString(), "0000000002");
    EXPECT_EQ(p.value(1, "NRVENDAREST").asString(), "0000000003");
    EXPECT_EQ(p.value(2, "NRVENDAREST").asString(), "0000000001");

    EXPECT_EQ(p.value(0, "CDCAIXA").asString(), "001");
    EXPECT_FALSE(p.value(0, "DTCHEGAVENDA").isNull());
    // Row 1 is the order whose sale has situation C, row 2 the one with no sale at all.
    for (size_t r : {1u, 2u}) {  // no closed sale: no till, arrival or departure
        EXPECT_TRUE(p.value(r, "CDCAIXA").isNull());
        EXPECT_TRUE(p.value(r, "DTCHEGAVENDA").isNull());
        EXPECT_TRUE(p.value(r, "DTSAIDAVENDA").isNull());
    }
    EXPECT_EQ(p.value(0, "NMLOJA").asString(), "Loja Um");
    EXPECT_EQ(p.value(0, "IDALTORIGPEDDLV").asString(), "S");
    EXPECT_EQ(p.value(0, "NMBAIRRO").asString(), "Cambuí");
    EXPECT_DOUBLE_EQ(p.value(0, "VRTXENTREGA").asFloat(), 5.5);
    EXPECT_EQ(p.value(0, "NMMUNICIPIO").asString(), "Campinas");
    EXPECT_TRUE(p.value(0, "DTENTREGA").isNull());
    // Without a district row the tab's own district text is the name.
    EXPECT_EQ(p.value(1, "NMBAIRRO").asString(), "Bairro livre");
    EXPECT_TRUE(p.value(1, "VRTXENTREGA").isNull());
    EXPECT_EQ(p.value(1, "DTENTREGA").asString(), "25/03/2025");
}

TEST_P(HistoricoTest, OrderItemsIncludeCancelledOnesNewestOrderFirst) {
    pedido("0000000001", "0000000001", "DLV_1", dia(1));
    pedido("0000000002", "0000000002", "DLV_2", dia(2));
    // The missing addition still allows a total, 3 x 1.15 = 3.45; in the next item the missing
    // discount makes the total null.
    item("0000000001", "0000000001", "001", 3, 1.15, Variant(), 0, 0, "1");
    item("0000000002", "0000000002", "001", 1, 10, 0.5, Variant(), 0, "6");
    // A text in DSPRODUTOGEN takes the place of the product's name; the other order keeps the name
    // from PRODUTO.
    exec("UPDATE ITCOMANDAVEN SET DSPRODUTOGEN = 'Pizza meia' WHERE NRVENDAREST = '0000000002'");

    const DataPacket itens = parte(GetPedidos("C1", "K1"), 1);
    ASSERT_EQ(itens.rowCount(), 2u);
    EXPECT_EQ(itens.value(0, "NRVENDAREST").asString(), "0000000002");
    EXPECT_EQ(itens.value(0, "IDSTPRCOMVEN").asString(), "6");
    EXPECT_EQ(itens.value(0, "NMPRODUTO").asString(), "Pizza meia");
    EXPECT_TRUE(itens.value(0, "VRTOTAL").isNull()) << "a missing discount gives no total";
    EXPECT_EQ(itens.value(1, "NMPRODUTO").asString(), "Pizza");
    EXPECT_EQ(itens.value(1, "VRTOTAL").asFloat(), 3.45);
}

TEST_P(HistoricoTest, OrdersWithoutItemsHaveNoValueAndNoItemRows) {
    pedido("0000000001", "0000000001", "DLV_1", dia(1));
    const Variant r = GetPedidos("C1", "K1");
    EXPECT_EQ(parte(r, 0).rowCount(), 1u);
    EXPECT_TRUE(parte(r, 0).value(0, "VALOR").isNull());
    EXPECT_EQ(parte(r, 1).rowCount(), 0u);
    // Another consumer's orders are not listed.
    EXPECT_EQ(parte(GetPedidos("C1", "K2"), 0).rowCount(), 0u);
}

TEST_P(HistoricoTest, FailureIsTheTextInsteadOfTheArray) {
    pedido("0000000001", "0000000001", "DLV_1", dia(1));
    // Both functions depend on the order items, so the missing table has to surface in each as a
    // text; falha() gives an empty string for an array.
    exec("DROP TABLE ITCOMANDAVEN");
    EXPECT_NE(falha(GetPedidos("C1", "K1")), "");
    EXPECT_NE(falha(GetHistoricoVendas("C1", "K1")), "");
}

TEST_P(HistoricoTest, SalesHistoryHasTheTenLatestSalesAndEveryOrder) {
    // Sale 10 + d falls on day d, so the ten latest are days 12 to 3 with numbers 22 down to 13,
    // and days 1 and 2 drop out.
    for (int d = 1; d <= 12; ++d) {
        const std::string nr = "00000000" + std::to_string(10 + d);
        venda("001", nr, dia(d));
        itemVenda("001", nr, "001", 1, 10, 0, Variant());
    }
    // Order number 1 and tab number 7 differ, so the checks on NRSEQVENDA and NRCOMANDA can tell
    // which one each column holds.
    pedido("0000000001", "0000000007", "DLV_7", dia(20));
    item("0000000001", "0000000007", "001", 2, 1.15, Variant(), Variant(), Variant(), "1");
    // The cancelled item stays out of VALOR, which is 2 x 1.15 = 2.3, but is still listed among
    // the items.
    item("0000000001", "0000000007", "002", 1, 9, Variant(), Variant(), Variant(), "6");

    const Variant r = GetHistoricoVendas("C1", "K1");
    const DataPacket h = parte(r, 0);
    ASSERT_EQ(h.rowCount(), 11u);
    // The order first (newest), then sales from day 12 down to day 3.
    EXPECT_EQ(h.value(0, "NRSEQVENDA").asString(), "0000000001");
    EXPECT_EQ(h.value(0, "CDCAIXA").asString(), "");
    EXPECT_EQ(h.value(0, "NRCOMANDA").asString(), "0000000007");
    EXPECT_EQ(h.value(0, "IDSITUVENDA").asString(), "1");
    EXPECT_TRUE(h.value(0, "DTCHEGAVENDA").isNull());
    EXPECT_EQ(h.value(0, "VALOR").asFloat(), 2.3);
    EXPECT_EQ(h.value(0, "SOMA").asFloat(), 7.8);  // with the delivery fee
    EXPECT_EQ(h.value(1, "NRSEQVENDA").asString(), "0000000022");
    EXPECT_EQ(h.value(10, "NRSEQVENDA").asString(), "0000000013");
    EXPECT_EQ(h.value(1, "NMLOJA").asString(), "Loja Um");
    EXPECT_EQ(h.value(1, "VALOR").asFloat(), 10.0);
    EXPECT_EQ(h.value(1, "SOMA").asFloat(), 10.0);

    const DataPacket itens = parte(r, 1);
    EXPECT_EQ(itens.rowCount(), 10u + 2u);  // ten sale items at most, every order item
    EXPECT_EQ(itens.value(0, "NRSEQVENDA").asString(), "0000000022");
    EXPECT_EQ(itens.field(0).name, "NRSEQVENDA");
    // This is the first of the order's two item rows; the sum needs them adjacent but in no given
    // order. Their missing discounts count as zero here, unlike in the item packet of GetPedidos.
    const int pedidoItem = linha(itens, "NRSEQVENDA", "0000000001");
    EXPECT_EQ(itens.value(pedidoItem, "VRTOTAL").asFloat() +
                  itens.value(pedidoItem + 1, "VRTOTAL").asFloat(),
              2.3 + 9.0);
}

TEST_P(HistoricoTest, SaleValueCountsMissingAdditionAndDiscountAsZero) {
    venda("001", "0000000001", dia(1), "O", "0000000009", "DLV_9");
    // This item gives 3 x 1.15 = 3.45 and the next one 2 + 0.5 - 0.25 = 2.25, together 5.70.
    itemVenda("001", "0000000001", "001", 3, 1.15, Variant(), Variant());
    itemVenda("001", "0000000001", "002", 1, 2, 0.5, 0.25);
    // The sale's own scheduled moment comes from its order tab.
    pedido("0000000005", "0000000009", "DLV_9", dia(1, 10));
    exec("UPDATE COMANDAVEN SET DTHRAGENDADA = '2025-03-01 19:30:00' WHERE NRCOMANDA = '0000000009'");

    const DataPacket h = parte(GetHistoricoVendas("C1", "K1"), 0);
    const int v = linha(h, "NRSEQVENDA", "0000000001");
    EXPECT_EQ(h.value(v, "VALOR").asFloat(), 5.7);
    EXPECT_EQ(h.value(v, "DTHRAGENDADA").asDateTime(), DateTime::fromDateTime(2025, 3, 1, 19, 30, 0));
}

// A TEST_P suite runs only when it is instantiated; without this line none of the cases above
// would run.
INSTANTIATE_DB_TEST_SUITE_P(HistoricoTest);

}  // namespace
}  // namespace service_test
