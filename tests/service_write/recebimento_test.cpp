// Payment lines: buttons, reading, replacing, appending and the coverage check.
#include "escrita_fixture.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Checks how an order's payment lines are read, replaced, appended and weighed against its total.
// SetUp stores order 0000000001 and three payment types that differ in visibility and fiscal text.
// Lines already in MOVCAIXADLV come from linhaPagamento, while new ones reach the service as
// packets, built by linhasDlv for setRecebimento and by linhasEnc for setRecebimentoEnc. Failures
// come back as text in the result, except from the coverage check, which answers with a bool and
// shows its error through the host.
class RecebimentoTest : public WriteTest {
protected:
    void SetUp() override {
        WriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pedido("0000000001", "0000000011", "DLV_11");
        // The button list keeps the types marked 'N' and leaves out the one marked 'S', unless the
        // button is of kind 5. The fiscal texts cover trailing blanks, null and leading blanks.
        tipo("001", "DINHEIRO", "N", "'DINHEIRO  '");
        tipo("002", "CARTAO", "S", "NULL");
        tipo("003", "VALE", "N", "'  VALE'");
    }
    // fiscalSql goes into the statement as it is, so the caller writes the quotes or NULL itself.
    void tipo(const std::string& cd, const std::string& nome, const std::string& mostra,
              const std::string& fiscalSql) {
        exec("INSERT INTO TIPORECE (CDTIPORECE, NMTIPORECE, IDMOSTRARECE, DSIMPFISCAL, CDTIPOTROCO, IDTIPORECE)"
             " VALUES ('" + cd + "', '" + nome + "', '" + mostra + "', " + fiscalSql + ", '001', '1')");
    }
    // Each row gets its own amount: 10, 11 and so on. The field names lack the DLV ending of the
    // stored columns, so NRCARTBANCO is read back as NRCARTBANCODLV.
    static DataPacket linhasEnc(int n) {
        std::vector<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({Variant("1"), Variant(10.0 + i), Variant("002"), Variant("1234"), Variant("NSU9"),
                            Variant("AUT7")});
        return pacote({texto("IDTIPOMOVIVE"), numero("VRMOVIVEND"), texto("CDTIPORECE"), texto("NRCARTBANCO"),
                       texto("CDNSUHOSTTEF"), texto("NRAUTORIZATEF")},
                      rows);
    }
};

TEST_P(RecebimentoTest, PaymentButtonsKeepShownTypesAndKindFiveButtons) {
    const char* botao =
        "INSERT INTO ITMENUCONFTE (CDFILIAL, NRCONFTELA, NRBUTTON, NRPGCONFTELA, IDTPBUTTON, CDIDENTBUTON,"
        " DSBUTTON) VALUES ('0001', '01', '%s', '01', '%s', '%s', 'B')";
    auto insere = [&](const char* nr, const char* tp, const char* cd) {
        char sql[400];
        std::snprintf(sql, sizeof sql, botao, nr, tp, cd);
        exec(sql);
    };
    insere("1", "1", "001");  // shown type
    insere("2", "1", "002");  // hidden type
    insere("3", "5", "002");  // hidden type, kind 5 button
    insere("4", "1", "003");
    insere("5", "1", "999");  // no such type
    const Variant r = getTipoRece("01", "0001");
    ASSERT_TRUE(r.isPacket()) << falha(r);
    const DataPacket& p = r.asPacket();
    // Keyed by button, so the order of the rows does not matter.
    std::map<std::string, std::string> fiscal;
    for (size_t i = 0; i < p.rowCount(); ++i)
        fiscal[p.value(i, "NRBUTTON").asString()] = p.value(i, "DSIMPFISCAL").asString();
    // Trailing blanks are cut and leading ones kept, and the null fiscal text of type 002 is
    // replaced by its name, CARTAO. Button 2 is missing because its type is hidden, button 5
    // because its type does not exist.
    const std::map<std::string, std::string> esperado = {{"1", "DINHEIRO"}, {"3", "CARTAO"}, {"4", "  VALE"}};
    EXPECT_EQ(fiscal, esperado);
    EXPECT_EQ(p.fields().back().name, "IDSANGRIAAUTO");
}

TEST_P(RecebimentoTest, ReadingLinesJoinsTheirPaymentTypes) {
    linhaPagamento("0000000001", "0000000001", "1", 20, "001");
    linhaPagamento("0000000001", "0000000002", "1", 5, "777");  // unknown type: left out
    const Variant r = getRecebimentoPedido("0001", "0000000001");
    ASSERT_TRUE(r.isPacket()) << falha(r);
    const DataPacket& p = r.asPacket();
    // ASSERT, since the checks below read row 0.
    ASSERT_EQ(p.rowCount(), 1u);
    EXPECT_EQ(p.value(0, "NRSEQMOVDLV").asString(), "0000000001");
    // A single blank, neither empty nor null.
    EXPECT_EQ(p.value(0, "NRSEQUMOVI").asString(), " ");
    EXPECT_EQ(p.value(0, "NMTIPORECE").asString(), "DINHEIRO");
    EXPECT_DOUBLE_EQ(p.value(0, "VRMOVIVENDDLV").asFloat(), 20);
}

TEST_P(RecebimentoTest, ReplacingLinesWritesTheNewOnesOrKeepsTheOldOnFailure) {
    linhaPagamento("0000000001", "0000000001", "1", 99);
    EXPECT_TRUE(setRecebimento(Variant(linhasDlv({{"1", 30}, {"S", 2.5}})), "0001", "0000000001", "C1", "K1")
                    .isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV"), 2);
    // setRecebimento is given no till, so the stored one is an empty string. The second row of the
    // packet becomes line '0000000002'.
    EXPECT_EQ(conta("MOVCAIXADLV WHERE NRSEQMOVDLV = '0000000002' AND IDTIPOMOVIVEDLV = 'S' AND CDCAIXA = ''"), 1);

    // The amount field is absent from the whole packet.
    const DataPacket semValor =
        pacote({texto("IDTIPOMOVIVEDLV"), texto("CDTIPORECE"), texto("NRCARTBANCODLV")}, {{Variant("1"), Variant("001"), Variant("")}});
    EXPECT_FALSE(falha(setRecebimento(Variant(semValor), "0001", "0000000001", "C1", "K1")).empty());
    EXPECT_EQ(conta("MOVCAIXADLV WHERE VRMOVIVENDDLV = 30"), 1);
    EXPECT_EQ(conta("MOVCAIXADLV"), 2);

    EXPECT_TRUE(setRecebimento(Variant(linhasDlv({})), "0001", "0000000001", "C1", "K1").isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV"), 0);
}

TEST_P(RecebimentoTest, AdvanceLinesAreNumberedAfterTheHighest) {
    // The order has no lines yet, so numbering starts at 1.
    EXPECT_TRUE(setRecebimentoEnc(Variant(linhasEnc(1)), "0001", "0000000001", "C1", "K1", "003").isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV WHERE NRSEQMOVDLV = '0000000001' AND CDCAIXA = '003' AND CDNSUTEFDLV = 'NSU9'"
                    " AND NRAUTORIZATEFDLV = 'AUT7' AND NRCARTBANCODLV = '1234'"),
              1);
    linhaPagamento("0000000001", "0000000007", "1", 1);
    EXPECT_TRUE(setRecebimentoEnc(Variant(linhasEnc(2)), "0001", "0000000001", "C1", "K1", "003").isUnassigned());
    EXPECT_EQ(conta("MOVCAIXADLV"), 4);
    EXPECT_EQ(conta("MOVCAIXADLV WHERE NRSEQMOVDLV IN ('0000000008', '0000000009')"), 2);

    // The second row's amount cannot be read: the first row's line goes too.
    DataPacket ruim = linhasEnc(2);
    std::vector<Row> rows = ruim.rows();
    // Column 1 is the amount. The first row stays valid, so its line could be written before the
    // second one fails.
    rows[1][1] = Variant("dez reais");
    EXPECT_FALSE(falha(setRecebimentoEnc(Variant(DataPacket(ruim.fields(), rows)), "0001", "0000000001", "C1",
                                         "K1", "003"))
                     .empty());
    // A count of 5 would mean that the first row's line had stayed.
    EXPECT_EQ(conta("MOVCAIXADLV"), 4);
}

TEST_P(RecebimentoTest, CoverageCheckCutsTotalsAndSetsTheChange) {
    struct Case {
        const char* nome;
        std::vector<std::pair<double, double>> itens;  // quantity, price
        double taxa, desconto;
        std::vector<std::pair<const char*, double>> linhas;
        bool ok;
        // In the "change" case the total is 3 x 4.5 + 2.3 - 1 = 14.8, so 20 paid leaves 5.2.
        double troco;  // the change line after the check (when there is one)
    };
    // Totals are cut to cents, so 10.004 is covered by 10. In binary 0.29 x 100 falls just below
    // 29, and a plain cut would give 0.28 and a change of 0.01 instead of 0. In "exact" the old 9
    // on the change line must become 0.
    const std::vector<Case> cases = {
        {"exact", {{2, 10}}, 5, 0, {{"1", 25}, {"S", 9}}, true, 0},
        {"cut to cents", {{1, 10.004}}, 0, 0, {{"1", 10}}, true, 0},
        {"binary cents", {{1, 0.29}}, 0, 0, {{"1", 0.29}, {"S", 3}}, true, 0},
        {"change", {{3, 4.5}}, 2.3, 1, {{"1", 20}, {"S", 0}}, true, 5.2},
        {"no change line", {{1, 8}}, 0, 0, {{"1", 50}}, true, 0},
        {"rose above", {{1, 30}}, 0, 0, {{"1", 25}, {"S", 0}}, false, 0},
    };
    int n = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const std::string nr = "0000000" + std::to_string(n++);
        pedido(nr, nr, "DLV_" + nr);
        int i = 1;
        for (const auto& [qt, preco] : c.itens) item(nr, nr, std::to_string(i++), Variant("1"), qt, preco);
        // If this item counted, its 1000 would leave every case uncovered.
        item(nr, nr, "99", Variant("6"), 1, 1000);  // cancelled: never counts
        int seq = 1;
        for (const auto& [tipoMov, v] : c.linhas) linhaPagamento(nr, "000000000" + std::to_string(seq++), tipoMov, v);

        // The call also writes: it stores the change on the "S" line, or removes the order's
        // payment lines when they do not cover the total.
        EXPECT_EQ(VendaOk_ComRecebimento("0001", nr, c.taxa, c.desconto), c.ok);
        const std::string linhas = "MOVCAIXADLV WHERE NRVENDAREST = '" + nr + "'";
        if (!c.ok) {
            EXPECT_EQ(conta(linhas), 0);
            continue;
        }
        // Without an "S" line none is added, even when 50 is paid for 8.
        EXPECT_EQ(conta(linhas), static_cast<int64_t>(c.linhas.size()));
        const Variant troco = valor("SELECT VRMOVIVENDDLV FROM " + linhas + " AND IDTIPOMOVIVEDLV = 'S'");
        if (!troco.isNull()) {
            // Compared with a tolerance, because 20 - 14.8 is not exactly 5.2 in binary.
            EXPECT_NEAR(troco.asFloat(), c.troco, 1e-9);
        }
    }
    // A total that is not covered is a normal answer, so even "rose above" shows no message.
    EXPECT_TRUE(host_.callsOf("Mensagem").empty());
}

TEST_P(RecebimentoTest, ReadFailuresComeBackAsText) {
    // Both reads need this table for the payment types, so one rename makes each of them fail.
    exec("ALTER TABLE TIPORECE RENAME TO TIPORECE_FORA");
    EXPECT_NE(maiusculas(falha(getRecebimentoPedido("0001", "0000000001"))).find("TIPORECE"), std::string::npos);
    EXPECT_NE(maiusculas(falha(getTipoRece("01", "0001"))).find("TIPORECE"), std::string::npos);
}

TEST_P(RecebimentoTest, CoverageCheckFailureIsShownAndAnswersFalse) {
    linhaPagamento("0000000001", "0000000001", "1", 20);
    exec("ALTER TABLE MOVCAIXADLV RENAME TO MOVCAIXADLV_FORA");
    // False alone could also mean an uncovered total; the message is what tells a failure apart.
    EXPECT_FALSE(VendaOk_ComRecebimento("0001", "0000000001", 0, 0));
    const auto mensagens = host_.callsOf("Mensagem");
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_NE(maiusculas(mensagens[0].args[0].asString()).find("MOVCAIXADLV"), std::string::npos);
    EXPECT_EQ(mensagens[0].args[1], Variant(3));
}

INSTANTIATE_DB_TEST_SUITE_P(RecebimentoTest);

}  // namespace
}  // namespace service_write_test
