// The payment command: its checks in order, the payment forms and the amount
// handed to the payment screen, the fee check, the change, what is recorded
// and the access-log entry of a payment change.
#include <gtest/gtest.h>

#include "host/services.h"
#include "pagamento_fixture.h"

namespace pagamento_test {
namespace {

using platform::Variant;
using platform::VariantArray;
using test_support::Answer;
using test_support::Call;

// Adds a check for refused commands and a way to run the command against a chosen list of
// payments.
class RecebimentoTest : public PagamentoTest {
  protected:
    // The kind and text of the only message the command showed.
    void esperaMensagem(const std::string& texto, int tipo) {
        // Counts what the host has recorded since its last clear(), so a case that checks several
        // messages in turn must clear between them. The last expectation shows that the refusal
        // came before the payment screen was opened.
        const auto mensagens = host.callsOf("Mensagem");
        ASSERT_EQ(mensagens.size(), 1u) << texto;
        EXPECT_EQ(mensagens[0].args[0], Variant(texto));
        EXPECT_EQ(mensagens[0].args[1], Variant(tipo));
        EXPECT_EQ(host.count("CriaTelaPed04702"), 0);
    }
    void paga(const std::vector<Linha>& linhas) {
        // Scripted before the click, because the command asks the host for the payment screen
        // while it runs.
        host.script("CriaTelaPed04702", Answer().withPayment(Variant(pagamentos(linhas))));
        tela().dxfRecebimentoClick();
    }
    std::string sql(const std::string& s) { return value(s); }
};

TEST_P(RecebimentoTest, OrdersPastProductionAreRefusedAsInvoiced) {
    for (const char* status : {"P", "5", "6", "4", "0"}) {
        db().execute("UPDATE COMANDAVEN SET IDSTCOMANDA = :P_ST WHERE NRVENDAREST = '0000000002'",
                     {{"P_ST", Variant(std::string(status))}});
        // Identified again after the UPDATE so that the screen works on the new status; the host
        // is then cleared so that the message count covers the click alone.
        identificaAna();
        host.clear();
        tela().dxfRecebimentoClick();
        SCOPED_TRACE(status);
        esperaMensagem(
            "Operação bloqueada. Pedidos com nota fiscal emitida não podem ser alterados.", 0);
    }
}

TEST_P(RecebimentoTest, ChecksComeInTheirOrder) {
    const std::string semVenda = "Operação bloqueada. Não foi realizada nenhuma venda.";
    // No order, so no items (Carla): the first check, whatever follows.
    ASSERT_TRUE(tela().ValidaConsumidor("11933330000", "3", ""));
    tela().dxfRecebimentoClick();
    esperaMensagem(semVenda, 3);

    // No consumer on screen.
    identificaAna();
    // Ana's order has items, so the first check passes and the consumer check is reached. A
    // caption of blanks counts as no consumer, even though an order is loaded.
    tela().bldNmCons->setCaption("  ");
    host.clear();
    tela().dxfRecebimentoClick();
    esperaMensagem(
        "Operação bloqueada. Consumidor deve ser informado antes de realizar o recebimento da "
        "venda.",
        2);

    // Items that are all free: an order of value 0.
    db().execute("UPDATE ITCOMANDAVEN SET VRPRECCOMVEN = 0 WHERE NRVENDAREST = '0000000002'");
    // Loads the zero prices into the screen. Fee 4 less discount 2 would still leave 2 to pay, yet
    // the command refuses with the same text and kind as for an order without items: it is the
    // value of the items that counts.
    identificaAna();
    host.clear();
    tela().dxfRecebimentoClick();
    esperaMensagem(semVenda, 3);
}

TEST_P(RecebimentoTest, TheScreenGetsTheFormsHighestCodeFirstAndTheAmountDue) {
    identificaAna();
    host.script("CriaTelaPed04702", Answer());
    tela().dxfRecebimentoClick();
    const auto chamadas = host.callsOf("CriaTelaPed04702");
    ASSERT_EQ(chamadas.size(), 1u);
    const VariantArray& params = chamadas[0].args[0].asArray();
    EXPECT_EQ(chamadas[0].args[1], Variant(3));
    ASSERT_EQ(params.size(), 4u);
    const platform::DataPacket formas = params[0].asPacket();
    std::vector<std::string> codigos;
    for (const auto& r : formas.rows()) codigos.push_back(r[0].asString() + " " + r[1].asString());
    // The expected order is by descending code, neither that of the inserts nor that of the
    // buttons: 005 leads although its button is the third. 006 stays out although a button of kind
    // "1" points at it, and the form with the empty code is dropped.
    EXPECT_EQ(codigos, (std::vector<std::string>{"005 Vale-Refeição", "003 Pix",
                                                 "002 Cartão de Crédito", "001 Dinheiro"}));
    EXPECT_EQ(formas.value(0, "CDTIPOTROCO"), Variant("001"));
    EXPECT_EQ(formas.value(0, "IDTIPORECE"), Variant("5"));
    EXPECT_EQ(formas.field(0).displayLabel, "Código");
    EXPECT_DOUBLE_EQ(params[1].asFloat(), 22.0);  // 20 + fee 4 - discount 2
    EXPECT_EQ(params[2], Variant(std::string()));
    EXPECT_EQ(params[3], Variant(false));
    // The answer scripted above carries no payments, and the result field still ends up as an
    // array of ten.
    EXPECT_TRUE(tela().FRetornoTela.isArray());
    EXPECT_EQ(tela().FRetornoTela.asArray().size(), 10u);
}

TEST_P(RecebimentoTest, AFeeAboveTheOrderValueIsRefusedOnlyWithAFiscalPrinterThatDoesNotTreatIt) {
    // The fee (25) is above the items (20); then equal to them.
    struct Caso {
        bool fiscal;
        const char* trataTaxa;
        double taxa;
        bool recusa;
    };
    // The first case is the one refusal, and each of the others changes one condition of it: the
    // treatment, the printer or the fee. In the last, fee and items are both 20, which passes: the
    // fee must be above the items to be refused.
    const Caso casos[] = {{true, "N", 25, true},  {true, "P", 25, false},
                          {false, "N", 25, false}, {true, "N", 20, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.fiscal) + c.trataTaxa + std::to_string(c.taxa));
        db().execute("UPDATE COMANDAVEN SET VRACRCOMANDA = :P_TAXA WHERE NRVENDAREST = '0000000002'",
                     {platform::db::Parameter::number("P_TAXA", c.taxa)});
        // The fee must be in the database before this call loads the order. The two printer
        // settings are plain screen fields, set afterwards so that the click finds the values of
        // this case.
        identificaAna();
        tela().FUtilizaImpFis = c.fiscal;
        tela().FIdTratTaxaEntr = c.trataTaxa;
        host.clear();
        if (!c.recusa) host.script("CriaTelaPed04702", Answer());
        tela().dxfRecebimentoClick();
        if (c.recusa) {
            esperaMensagem("Taxa de entrega deve ser menor que o valor do pedido.", 3);
            continue;
        }
        const auto chamadas = host.callsOf("CriaTelaPed04702");
        ASSERT_EQ(chamadas.size(), 1u);
        // A fee that passes the check is still charged: 20 + 25 - 2 = 43 for the fee of 25, and 38
        // for the fee of 20.
        EXPECT_DOUBLE_EQ(chamadas[0].args[0].asArray()[1].asFloat(), 20 + c.taxa - 2);
    }
}

TEST_P(RecebimentoTest, PaymentWithChangeListsThePaymentsAndShowsTheChange) {
    identificaAna();
    // 30 is received for the 22 due, so the "S" line gives back 8: 10 + 20 - 8 = 22.
    paga({{"E", 10, "002"}, {"E", 20, "001"}, {"S", 8, "001"}});
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(linhasDoPedido(), (std::vector<std::string>{"0000000001 E 10,00 002",
                                                          "0000000002 E 20,00 001",
                                                          "0000000003 S 8,00 001"}));
    // Three lines are stored but two are listed: the "S" line appears as the change in the label
    // and not in the grid. The cash line comes first here although it was stored second.
    EXPECT_EQ(colunaGrade(t.dtsMovCaixa, "NMTIPORECE"),
              (std::vector<std::string>{"Dinheiro", "Cartão de Crédito"}));
    EXPECT_EQ(colunaGrade(t.dtsMovCaixa, "VRMOVIVENDDLV"),
              (std::vector<std::string>{"20,00", "10,00"}));
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$8,00");
    EXPECT_EQ(t.FLogRecebimento, "cdsRecebimento.data-0001-0000000002-C1-1");
    EXPECT_EQ(host.count("LogControleAcess"), 0) << "the order had no payments";
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
}

TEST_P(RecebimentoTest, ChangingAPaymentIsLoggedBeforeTheListIsReloaded) {
    // Written before Ana is identified, so the screen loads the order with a payment already on
    // it; that earlier payment is what makes the next one a change to be logged.
    gravaLinha("0000000001", {"E", 22, "003"});
    identificaAna();
    desk::TfrmPedido& t = tela();
    ASSERT_EQ(colunaGrade(t.dtsMovCaixa, "NMTIPORECE"), std::vector<std::string>{"Pix"});
    // These values differ from the real order number and from one another, so the argument list
    // below shows which field each argument came from.
    t.FRecebimentoRet = 3;
    t.FNrVendaRest = "0000000099";
    t.FNrComandaParam = "0000000098";
    t.FDsComandaParam = "DLV_0000000097";
    std::vector<std::string> naHoraDoRegistro;
    Answer registro;
    // Reads the grid while the host call is in progress. Checking after the command would show the
    // new list and could not tell whether logging or reloading came first.
    registro.onCall = [&](const Call&) {
        naHoraDoRegistro = colunaGrade(t.dtsMovCaixa, "NMTIPORECE");
    };
    host.script("LogControleAcess", std::move(registro));
    paga({{"E", 22, "001"}});

    const auto chamadas = host.callsOf("LogControleAcess");
    ASSERT_EQ(chamadas.size(), 1u);
    // The 3 is FRecebimentoRet, and FDsComandaParam appears twice: inside the description and as
    // an argument of its own.
    EXPECT_EQ(chamadas[0].args,
              (VariantArray{Variant("0001"), Variant("002"), Variant("ALT_REC"), Variant("0001"),
                            Variant("Atendente Um"), Variant(3),
                            Variant("Alterar recebimento delivery"),
                            Variant("Alterar recebimento delivery do pedido: DLV_0000000097"),
                            Variant("0000000099"), Variant("0000000098"),
                            Variant("DLV_0000000097"), Variant(0), Variant(0), Variant(0)}));
    EXPECT_EQ(naHoraDoRegistro, std::vector<std::string>{"Pix"});
    EXPECT_EQ(colunaGrade(t.dtsMovCaixa, "NMTIPORECE"), std::vector<std::string>{"Dinheiro"});
    // The new payment replaces the old line and takes number 0000000001 again; it is not added
    // behind it.
    EXPECT_EQ(linhasDoPedido(), std::vector<std::string>{"0000000001 E 22,00 001"});
}

TEST_P(RecebimentoTest, LeavingTheScreenRecordsNothingAndKeepsWhatTheOrderShows) {
    identificaAna();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(texto(t.lblMensagemTroco), "Informar");
    EXPECT_EQ(t.dtsMovCaixa->rowCount(), 0);
    // An order without payments, left without paying.
    paga({});
    EXPECT_EQ(texto(t.lblMensagemTroco), "Informar");
    EXPECT_EQ(linhasDoPedido(), std::vector<std::string>{});

    // An order with change, left without paying: its payments and change stay shown.
    gravaLinha("0000000001", {"E", 30, "001"});
    gravaLinha("0000000002", {"S", 8, "001"});
    identificaAna();
    ASSERT_EQ(texto(t.lblMensagemTroco), "R$8,00");
    host.clear();
    host.script("CriaTelaPed04702", Answer());  // no packet at all
    t.dxfRecebimentoClick();
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$8,00");
    EXPECT_EQ(colunaGrade(t.dtsMovCaixa, "NMTIPORECE"), std::vector<std::string>{"Dinheiro"});
    // The "E" line of 30 and the "S" line of 8 are both still stored, so leaving deletes nothing.
    EXPECT_EQ(linhasDoPedido().size(), 2u);
    EXPECT_EQ(host.count("LogControleAcess"), 0);
}

TEST_P(RecebimentoTest, TheF9KeyRunsTheCommandWhenItsButtonIsEnabled) {
    identificaAna();
    ASSERT_TRUE(tela().dxfRecebimento->isEnabled());
    host.script("CriaTelaPed04702", Answer());
    int key = Qt::Key_F9;
    // Calls the form's key handler directly, without sending a Qt key event.
    tela().FormKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(host.count("CriaTelaPed04702"), 1);
}

// TEST_P cases are only patterns until a suite is instantiated; without this line none of the
// cases above would run.
INSTANTIATE_DB_TEST_SUITE_P(RecebimentoTest);

}  // namespace
}  // namespace pagamento_test
