// Changes to recorded orders and cancelling them.
#include <functional>

#include "escrita_fixture.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Changes and cancels orders through the service functions, starting from order 0000000001 with
// tab 0000000011, which SetUp stores before each test. Tests add further orders, items and payment
// lines with the fixture's helpers, call a function and read the tables back with tab, valor or
// conta. Errors come back inside the returned Variant, and falha extracts their text, empty on
// success. To provoke a database error a test renames a table, and it must restore the name before
// it reads that table again.
class ManutencaoTest : public WriteTest {
protected:
    // A skip or fatal failure in the base SetUp returns only from that function, so it is checked
    // here; otherwise the order would be inserted without a usable database.
    void SetUp() override {
        WriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pedido("0000000001", "0000000011", "DLV_11");
    }
    // The order number alone is enough as key because each order in these tests has a single tab.
    Variant tab(const std::string& column, const std::string& nrVendaRest = "0000000001") {
        return valor("SELECT " + column + " FROM COMANDAVEN WHERE NRVENDAREST = '" + nrVendaRest + "'");
    }
};

TEST_P(ManutencaoTest, SimpleUpdatesChangeTheirTabAndIgnoreAMissingOne) {
    struct Case {
        const char* nome;
        // The tab number stays a parameter so that one entry can be run against a missing tab and
        // against the stored one.
        std::function<Variant(const std::string& nrComanda)> chamada;
        const char* coluna;
        Variant esperado;
    };
    // The cases run one after the other on the same tab. setDataEntrega appears twice because its
    // last argument picks the column: "D" stores a date in DTENTREGA, "E" a date with time in
    // DTHRAGENDADA.
    const std::vector<Case> cases = {
        {"alteraEndEntrega", [](const std::string& c) {
             return alteraEndEntrega("0001", "0000000001", c, Variant(endereco("Av. Brasil", "77")));
         }, "DSENDECONSCOMAN", Variant("Av. Brasil")},
        {"setComandaVen", [](const std::string& c) {
             return setComandaVen("0001", "01", "0000000001", c, "S", 7.25);
         }, "VRACRCOMANDA", Variant(7.25)},
        {"setAlteraOrigemPed", [](const std::string& c) {
             return setAlteraOrigemPed("0001", "01", "0000000001", c, "DLV_IFO");
         }, "IDORGCMDVENDA", Variant("DLV_IFO")},
        {"setAlteraNumPed", [](const std::string& c) {
             return setAlteraNumPed("0001", "01", "0000000001", c, "DLV_0000000042");
         }, "DSCOMANDA", Variant("DLV_0000000042")},
        {"setDataEntrega", [](const std::string& c) {
             return setDataEntrega("0001", "0000000001", c, "24/12/2026", "D");
         }, "DTENTREGA", Variant(DateTime::fromDate(2026, 12, 24))},
        {"setDataEntrega E", [](const std::string& c) {
             return setDataEntrega("0001", "0000000001", c, "24/12/2026 19:45:00", "E");
         }, "DTHRAGENDADA", Variant(DateTime::fromDateTime(2026, 12, 24, 19, 45, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const Variant antes = tab(c.coluna);
        // No tab has this number. The call reports no error and the stored tab keeps its value, so
        // an empty error text does not prove that a row was changed.
        const Variant nada = c.chamada("9999999999");
        EXPECT_EQ(falha(nada), "");
        EXPECT_EQ(tab(c.coluna), antes);
        const Variant r = c.chamada("0000000011");
        EXPECT_EQ(falha(r), "");
        EXPECT_EQ(tab(c.coluna), c.esperado);
    }
    // setComandaVen was also given an "S", which the loop leaves out because it compares one
    // column per case.
    EXPECT_EQ(tab("IDRETBALLOJA").asString(), "S");
}

TEST_P(ManutencaoTest, AFailingWriteReturnsItsTextAndChangesNothing) {
    item("0000000001", "0000000011", "1", Variant("2"));
    const std::string antes = "SELECT * FROM COMANDAVEN WHERE NRVENDAREST = '0000000001'";
    // Whole rows are kept, so a change in any column would show in the comparison at the end.
    const platform::db::ResultSet tabAntes = db().query(antes);
    const platform::db::ResultSet itemAntes = db().query("SELECT * FROM ITCOMANDAVEN");
    // With both tables out of reach each call below fails, whichever of the two it uses. The
    // search for COMANDAVEN covers both, as ITCOMANDAVEN contains that name.
    exec("ALTER TABLE COMANDAVEN RENAME TO COMANDAVEN_FORA");
    exec("ALTER TABLE ITCOMANDAVEN RENAME TO ITCOMANDAVEN_FORA");
    const std::vector<std::pair<const char*, std::function<Variant()>>> cases = {
        {"alteraEndEntrega", [] { return alteraEndEntrega("0001", "0000000001", "0000000011", Variant(endereco())); }},
        {"setStatusPedidos", [] { return setStatusPedidos("0001", "0000000001", "0000000011"); }},
        {"setDataEntrega", [] { return setDataEntrega("0001", "0000000001", "0000000011", "24/12/2026", "D"); }},
        {"setComandaVen", [] { return setComandaVen("0001", "01", "0000000001", "0000000011", "S", 3); }},
        {"setAlteraOrigemPed", [] { return setAlteraOrigemPed("0001", "01", "0000000001", "0000000011", "X"); }},
        {"setAlteraNumPed", [] { return setAlteraNumPed("0001", "01", "0000000001", "0000000011", "DLV_9"); }},
        {"getValPedExiste", [] { return getValPedExiste("0001", "01", "DLV_11"); }},
        {"alteraOrigemVenda", [] { return alteraOrigemVenda("0001", "01", "0000000001", "0000000011", "CNL_DLV"); }},
        {"setDescQtdeSub", [] { return setDescQtdeSub("0001", "0000000001", "0000000011", 2); }},
    };
    for (const auto& [nome, chamada] : cases) {
        SCOPED_TRACE(nome);
        // Upper case first, because PostgreSQL folds unquoted table names to lower case in its
        // messages while SQLite keeps them as written.
        EXPECT_NE(maiusculas(falha(chamada())).find("COMANDAVEN"), std::string::npos);
        // A transaction left open would also catch the next case, whose write would then run
        // inside it or fail to begin.
        EXPECT_FALSE(rdmVendas->adcVendas.inTransaction());
    }
    // The names go back first, since both snapshot queries use the original ones.
    exec("ALTER TABLE COMANDAVEN_FORA RENAME TO COMANDAVEN");
    exec("ALTER TABLE ITCOMANDAVEN_FORA RENAME TO ITCOMANDAVEN");
    EXPECT_EQ(db().query(antes).rows, tabAntes.rows);
    EXPECT_EQ(db().query("SELECT * FROM ITCOMANDAVEN").rows, itemAntes.rows);

    // An address packet without the fields changes nothing either.
    EXPECT_FALSE(falha(alteraEndEntrega("0001", "0000000001", "0000000011",
                                        Variant(pacote({texto("CDPAIS")}, {{Variant("1058")}}))))
                     .empty());
    EXPECT_EQ(db().query(antes).rows, tabAntes.rows);
}

// Success has three forms, and callers may test for the exact one: unassigned for
// alteraEndEntrega, an empty string for setComandaVen and alteraOrigemVenda, true for
// setStatusPedidos.
TEST_P(ManutencaoTest, ResultsFollowTheConventionOfEachFunction) {
    EXPECT_TRUE(alteraEndEntrega("0001", "0000000001", "0000000011", Variant(endereco())).isUnassigned());
    EXPECT_EQ(setComandaVen("0001", "01", "0000000001", "0000000011", "N", 0), Variant(""));
    EXPECT_EQ(setStatusPedidos("0001", "0000000001", "0000000011"), Variant(true));
    EXPECT_EQ(alteraOrigemVenda("0001", "01", "0000000001", "0000000011", ""), Variant(""));
}

TEST_P(ManutencaoTest, AnInvalidDateTextFailsAndStoresNothing) {
    // A valid date is stored first, so the check at the end can tell a kept value from one that
    // was never written.
    setDataEntrega("0001", "0000000001", "0000000011", "20/12/2026", "D");
    const struct {
        const char* texto;
        const char* tipo;
    } cases[] = {{"31/02/2026", "D"}, {"", "D"}, {"2026-12-20", "D"}, {"24/12/2026 25:00:00", "E"}, {"amanhã", "E"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texto);
        const std::string erro = falha(setDataEntrega("0001", "0000000001", "0000000011", c.texto, c.tipo));
        EXPECT_NE(erro.find("inválida"), std::string::npos) << erro;
        // For the empty text this search succeeds at position 0 whatever the message says; in that
        // case the word "inválida" above is the real check.
        EXPECT_NE(erro.find(c.texto), std::string::npos) << erro;
    }
    EXPECT_EQ(tab("DTENTREGA").asDateTime(), DateTime::fromDate(2026, 12, 20));
    // No valid time was ever stored, so null shows that neither of the "E" texts got through.
    EXPECT_TRUE(tab("DTHRAGENDADA").isNull());
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(ManutencaoTest, StatusComesFromTheItems) {
    struct Case {
        std::vector<Variant> itens;
        const char* status;
    };
    // Items with status 6 do not count: an order with only those ends like one without items, at
    // "3", and 3 with 6 gives "3" as well. Among the rest 2 wins over 1, so items 2 and 1 give
    // "2", while a lone 1 gives "1".
    const std::vector<Case> cases = {
        {{}, "3"},
        {{Variant("6"), Variant("6")}, "3"},
        {{Variant("2"), Variant("1")}, "2"},
        {{Variant("3"), Variant("3")}, "3"},
        {{Variant("3"), Variant("6")}, "3"},
        {{Variant("1")}, "1"},
        {{Variant::null()}, "3"},  // a null status is found by neither search
    };
    int pedidoNr = 100;
    for (const Case& c : cases) {
        // Keeps the number at ten characters: 100 loses its first digit and gives 0000000100, the
        // next case 0000000101. This works up to 199.
        const std::string nr = "00000001" + std::to_string(pedidoNr++).substr(1);
        // The tab starts with "X", a status no case expects, so a call that wrote nothing would be
        // noticed.
        pedido(nr, nr, "DLV_" + nr, "X");
        int i = 1;
        for (const Variant& st : c.itens) item(nr, nr, std::to_string(i++), st);
        SCOPED_TRACE(nr);
        EXPECT_EQ(setStatusPedidos("0001", nr, nr), Variant(true));
        EXPECT_EQ(tab("IDSTCOMANDA", nr).asString(), c.status);
    }
}

TEST_P(ManutencaoTest, DescriptionCheckIgnoresCancelledTabsAndOtherStores) {
    pedido("0000000002", "0000000012", "DLV_50", "X");
    pedido("0000000003", "0000000013", "DLV_60", "1", "02");
    pedido("0000000004", "0000000014", "DLV_70", "5");
    // True means that the description is free. DLV_11 is taken by the order from SetUp, and DLV_70
    // stays taken although its tab has status 5; only "X" releases a description here.
    EXPECT_EQ(getValPedExiste("0001", "01", "DLV_11"), Variant(false));
    EXPECT_EQ(getValPedExiste("0001", "01", "DLV_50"), Variant(true));
    EXPECT_EQ(getValPedExiste("0001", "01", "DLV_60"), Variant(true));
    // The same description that was free in store 01 is taken in store 02, where its tab belongs.
    EXPECT_EQ(getValPedExiste("0001", "02", "DLV_60"), Variant(false));
    EXPECT_EQ(getValPedExiste("0001", "01", "DLV_70"), Variant(false));
    EXPECT_EQ(getValPedExiste("0001", "01", "DLV_99"), Variant(true));
}

TEST_P(ManutencaoTest, ItemOriginChangesEveryItemOfTheTab) {
    // Two items, so that an update reaching only one of them would give a count of 1.
    item("0000000001", "0000000011", "1", Variant("1"));
    item("0000000001", "0000000011", "2", Variant("1"));
    EXPECT_EQ(alteraOrigemVenda("0001", "01", "0000000001", "0000000011", "CNL_DLV"), Variant(""));
    EXPECT_EQ(conta("ITCOMANDAVEN WHERE IDORIGEMVENDA = 'CNL_DLV'"), 2);
    // An empty origin is a valid value and replaces the old one on both items.
    EXPECT_EQ(alteraOrigemVenda("0001", "01", "0000000001", "0000000011", ""), Variant(""));
    EXPECT_EQ(conta("ITCOMANDAVEN WHERE IDORIGEMVENDA = 'CNL_DLV'"), 0);
}

TEST_P(ManutencaoTest, CancellingRemovesTheWholeOrderOnly) {
    pedido("0000000002", "0000000012", "DLV_12");
    item("0000000001", "0000000011", "1", Variant("1"));
    item("0000000002", "0000000012", "1", Variant("1"));
    // Both payment lines have the same sequence number, so a delete that did not filter by order
    // would take the second order's line too.
    linhaPagamento("0000000001", "0000000001", "1", 20);
    linhaPagamento("0000000002", "0000000001", "1", 20);

    EXPECT_TRUE(setCancelaPedido("0001", "0000000001", "C1", "K1").isUnassigned());
    // Each order has exactly one row in each of the four tables, which makes 0 and 1 the only
    // right counts.
    for (const char* t : {"VENDAREST", "COMANDAVEN", "ITCOMANDAVEN", "MOVCAIXADLV"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(conta(std::string(t) + " WHERE NRVENDAREST = '0000000001'"), 0);
        EXPECT_EQ(conta(std::string(t) + " WHERE NRVENDAREST = '0000000002'"), 1);
    }
}

// A client or consumer that does not match the head would have removed the
// items, tabs and payments and kept the head; now nothing changes.
TEST_P(ManutencaoTest, CancellingWithAnotherClientOrConsumerChangesNothing) {
    item("0000000001", "0000000011", "1", Variant("1"));
    linhaPagamento("0000000001", "0000000001", "1", 20);
    // The last pair shows that an empty client and consumer do not stand for any client: they must
    // match the head like other values.
    const struct {
        const char* cliente;
        const char* consumidor;
    } cases[] = {{"C2", "K1"}, {"C1", "K2"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cliente) + "/" + c.consumidor);
        const std::string erro = falha(setCancelaPedido("0001", "0000000001", c.cliente, c.consumidor));
        // The message has to name the order that was not cancelled.
        EXPECT_NE(erro.find("0000000001"), std::string::npos) << erro;
        for (const char* t : {"VENDAREST", "COMANDAVEN", "ITCOMANDAVEN", "MOVCAIXADLV"})
            EXPECT_EQ(conta(std::string(t) + " WHERE NRVENDAREST = '0000000001'"), 1) << t;
    }
    // An order number without a head is an error here, unlike in the simple updates, which accept
    // a missing tab.
    EXPECT_FALSE(falha(setCancelaPedido("0001", "0000000404", "C1", "K1")).empty());
}

TEST_P(ManutencaoTest, CancellingRemovesAllOrNothing) {
    item("0000000001", "0000000011", "1", Variant("1"));
    exec("ALTER TABLE MOVCAIXADLV RENAME TO MOVCAIXADLV_FORA");  // the third delete fails
    EXPECT_FALSE(falha(setCancelaPedido("0001", "0000000001", "C1", "K1")).empty());
    exec("ALTER TABLE MOVCAIXADLV_FORA RENAME TO MOVCAIXADLV");
    // Two deletes had already run when the third failed, so these rows are still there only if the
    // rollback restored them.
    for (const char* t : {"VENDAREST", "COMANDAVEN", "ITCOMANDAVEN"})
        EXPECT_EQ(conta(std::string(t) + " WHERE NRVENDAREST = '0000000001'"), 1) << t;
}

TEST_P(ManutencaoTest, ReplacingPaymentLinesNumbersThemAndKeepsTheOldOnFailure) {
    // The old amounts 99 and 1 differ from the new ones, so a line left from the old set could not
    // pass for a new one.
    linhaPagamento("0000000001", "0000000001", "1", 99);
    linhaPagamento("0000000001", "0000000002", "S", 1);
    // The rows carry neither order nor sequence number. The function numbers them by position, so
    // the second row becomes '0000000002', and takes till, client and consumer from its arguments.
    const DataPacket novas = pacote({texto("IDTIPOMOVIVEDLV"), numero("VRMOVIVENDDLV"), texto("CDTIPORECE"),
                                     texto("NRCARTBANCODLV")},
                                    {{Variant("1"), Variant(30.0), Variant("001"), Variant("")},
                                     {Variant("1"), Variant(12.5), Variant("002"), Variant("4321")}});
    auto altera = [](const Variant& pagamentos) {
        return setAlteraPedido("0001", "", "007", "C1", "K1", Variant(), Variant(), pagamentos, 0,
                               "0000000001", "");
    };
    EXPECT_TRUE(altera(Variant(novas)).isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV"), 2);
    EXPECT_EQ(conta("MOVCAIXADLV WHERE NRSEQMOVDLV = '0000000002' AND VRMOVIVENDDLV = 12.5 AND CDCAIXA = '007'"
                    " AND NRCARTBANCODLV = '4321' AND CDCLIENTE = 'C1' AND CDCONSUMIDOR = 'K1'"),
              1);

    // The second row lacks its amount: the failed replacement keeps the lines.
    const DataPacket ruim = pacote({texto("IDTIPOMOVIVEDLV"), texto("CDTIPORECE"), texto("NRCARTBANCODLV")},
                                   {{Variant("1"), Variant("001"), Variant("")}});
    EXPECT_FALSE(falha(altera(Variant(ruim))).empty());
    EXPECT_EQ(conta("MOVCAIXADLV"), 2);
    // The count of 2 alone could also fit other lines; the amount 30 shows that they are those of
    // the first replacement.
    EXPECT_EQ(conta("MOVCAIXADLV WHERE VRMOVIVENDDLV = 30"), 1);

    // A packet without rows is a valid replacement, not an error: the old lines go and none
    // follow.
    EXPECT_TRUE(altera(Variant(pacote({texto("IDTIPOMOVIVEDLV"), numero("VRMOVIVENDDLV"), texto("CDTIPORECE"),
                                       texto("NRCARTBANCODLV")},
                                      {})))
                    .isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV"), 0);
}

// A write that cannot begin its transaction, because the caller has one open,
// fails without undoing the caller's work.
TEST_P(ManutencaoTest, AFailureToBeginLeavesTheCallersTransactionAlone) {
    // The test plays the caller here and opens the transaction itself.
    rdmVendas->StartTrans();
    // This update succeeds inside the open transaction. Its uncommitted value is the caller's work
    // that the failing cancellation must not undo.
    EXPECT_EQ(setAlteraOrigemPed("0001", "01", "0000000001", "0000000011", "DLV_CAL"), Variant(""));
    EXPECT_FALSE(falha(setCancelaPedido("0001", "0000000001", "C1", "K1")).empty());
    EXPECT_TRUE(rdmVendas->adcVendas.inTransaction());
    rdmVendas->CommitTrans();
    // Had the cancellation rolled back, the commit would have had nothing to keep and the old
    // origin would be read here.
    EXPECT_EQ(tab("IDORGCMDVENDA").asString(), "DLV_CAL");
    EXPECT_EQ(conta("VENDAREST"), 1);
}

INSTANTIATE_DB_TEST_SUITE_P(ManutencaoTest);

}  // namespace
}  // namespace service_write_test
