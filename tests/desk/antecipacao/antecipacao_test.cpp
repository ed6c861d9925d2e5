// The advance payment of a scheduled order: the dialog's 47 arguments, what
// is stored, the receipt line by line and the card-transaction receipt.
#include <gtest/gtest.h>

#include "host/services.h"
#include "pagamento_fixture.h"

namespace pagamento_test {
namespace {

using platform::Variant;
using platform::VariantArray;
using test_support::Answer;

class AntecipacaoTest : public PagamentoTest {
  protected:
    void SetUp() override {
        PagamentoTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this test the lines below would use a screen that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        modoEncomenda();
        tela().FIdImprCupTefRed = "S";
        tela().FIdImprTef = "N";
    }
    // Gives the text of the latest printout, the third argument of ImprimePadrao, or an empty
    // string when nothing was printed. With two advances in one test it therefore shows the
    // second.
    std::string comprovante() {
        const auto impressoes = host.callsOf("ImprimePadrao");
        return impressoes.empty() ? std::string() : impressoes.back().args[2].asString();
    }
};

// The receipt of Ana's order with these payment lines.
std::string esperado(const std::string& numero, const std::string& agendado,
                     const std::vector<std::string>& linhas) {
    // Everything but the number, the schedule and the payment lines is fixed, so the tests that
    // call this also check the heading, till, operator and customer.
    std::string t =
        "--------------------------------------\n"
        "      Adiantamento da encomenda       \n"
        "--------------------------------------\n"
        "Filial: Filial Centro\n"
        "Caixa: 002\n"
        "Operador: José Conceição\n"
        " \n"
        "Nr.: " + numero + "\n"
        "Agendado para: " + agendado + "\n"
        "Cliente: Ana Souza\n"
        " \n";
    for (const std::string& l : linhas) t += l + "\n";
    return t + "--------------------------------------\n";
}

TEST_P(AntecipacaoTest, TheDialogGetsItsFortySevenArgumentsInOrder) {
    identificaAna();
    // An arbitrary value that must come back as the second argument, which shows that the field is
    // passed on and not a constant.
    tela().FRecebimentoRet = 5;
    // The dialog is refused because this test looks at the call alone.
    host.script("Recebimento", Answer::no());
    tela().dxfRecebimentoClick();
    const auto chamadas = host.callsOf("Recebimento");
    ASSERT_EQ(chamadas.size(), 1u);
    // Datasets are recorded by name, as "dataset:" and the component. cdsVazio takes the fourth,
    // sixth and seventh places and the last two.
    const Variant ds[] = {Variant("dataset:cdsParametrosQor"), Variant("dataset:cdsVenda"),
                          Variant("dataset:cdsVazio"), Variant("dataset:cdsMovCaixaEnc")};
    const Variant vazio{std::string()};
    const VariantArray esperados{
        ds[0], Variant(5), ds[1], ds[2], ds[3], ds[2], ds[2], Variant(false), vazio, vazio, vazio,
        vazio, vazio, vazio, Variant(0.0), Variant("dataset:cdsCliente"),
        Variant("dataset:cdsAliqImpFisRev"), Variant("dataset:cdsConfTipoRece"),
        Variant("dataset:cdsECFCaixa"), Variant("RES"), Variant("C1"), Variant("1"), Variant("A"),
        Variant("Ana Souza"), vazio, vazio, Variant(0), Variant(0), Variant(0), Variant(0.0),
        vazio, Variant(0), Variant(0), Variant(0), Variant(0), Variant("N"), vazio,
        Variant(VariantArray{}), vazio, vazio, Variant(0), vazio, vazio, vazio, vazio, ds[2],
        ds[2]};
    // Guards the expected list itself: a miscounted entry stops here with a clear size, before the
    // long comparison.
    ASSERT_EQ(esperados.size(), 47u);
    EXPECT_EQ(chamadas[0].args, esperados);
}

// The refused dialog must leave no trace in the table, on either printout or in the payment label,
// which still asks for the information.
TEST_P(AntecipacaoTest, ACancelledDialogStoresAndPrintsNothing) {
    identificaAna();
    host.script("Recebimento", Answer::no());
    tela().dxfRecebimentoClick();
    EXPECT_EQ(linhasDoPedido(), std::vector<std::string>{});
    EXPECT_EQ(host.count("ImprimePadrao"), 0);
    EXPECT_EQ(host.count("ImprimeCupomTef"), 0);
    EXPECT_EQ(texto(tela().lblMensagemTroco), "Informar");
}

TEST_P(AntecipacaoTest, TwoMovementsAreStoredListedAndPrintedLineByLine) {
    identificaAna();
    host.script("Recebimento", recebido({{"002", "Cartão de Crédito", 1234.5}, {"001", "Dinheiro", 8}}));
    tela().dxfRecebimentoClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(tela().FRecebimentoRet, 2);
    // Each entry reads sequence number, movement kind, amount and payment type, numbered in the
    // order the dialog returned them.
    EXPECT_EQ(linhasDoPedido(), (std::vector<std::string>{"0000000001 E 1234,50 002",
                                                          "0000000002 E 8,00 001"}));
    EXPECT_EQ(value("SELECT CDCAIXA FROM MOVCAIXADLV WHERE NRSEQMOVDLV = '0000000001'"),
              "002");
    // The grid shows the movements in reverse, so the second one stored, the cash, comes first;
    // the receipt keeps the dialog's order.
    EXPECT_EQ(colunaGrade(tela().dtsMovCaixa, "NMTIPORECE"),
              (std::vector<std::string>{"Dinheiro", "Cartão de Crédito"}));
    const auto impressoes = host.callsOf("ImprimePadrao");
    ASSERT_EQ(impressoes.size(), 1u);
    EXPECT_EQ(impressoes[0].args[0], Variant("LPT1"));
    EXPECT_EQ(impressoes[0].args[1], Variant("2"));
    // An amount longer than 7 characters is printed whole.
    EXPECT_EQ(comprovante(), esperado("7", "20/12/2026 12:30:00",
                                      {"Cartão de Crédito R$1.234,50", "Dinheiro  R$8,00"}));
    EXPECT_EQ(tela().cdsMovCaixaEnc.recNo(), 1) << "back on the first movement";
}

// Only the ENC_ prefix goes and the zeros after it stay, so ENC_0000000123 prints as 0000000123. A
// schedule at exactly 00:00:00 prints as a date alone. The amount R$5,00 has 6 characters and is
// padded to 7, hence the two spaces before it.
TEST_P(AntecipacaoTest, TheNumberLosesItsPrefixAndAMidnightScheduleItsTime) {
    db().execute(
        "UPDATE COMANDAVEN SET DSCOMANDA = 'ENC_0000000123', DTHRAGENDADA = '2026-12-20 00:00:00'"
        " WHERE NRVENDAREST = '0000000002'");
    identificaAna();
    host.script("Recebimento", recebido({{"001", "Dinheiro", 5}}));
    tela().dxfRecebimentoClick();
    EXPECT_EQ(comprovante(), esperado("0000000123", "20/12/2026", {"Dinheiro  R$5,00"}));
}

// The second advance continues the numbering at 0000000002 and leaves the first row as it was. The
// table and the grid hold both, while the receipt must list just the new one.
TEST_P(AntecipacaoTest, ASecondAdvanceAddsItsRowsToTheFirst) {
    identificaAna();
    host.script("Recebimento", recebido({{"001", "Dinheiro", 10}}));
    tela().dxfRecebimentoClick();
    host.script("Recebimento", recebido({{"003", "Pix", 7}}));
    tela().dxfRecebimentoClick();
    EXPECT_EQ(linhasDoPedido(), (std::vector<std::string>{"0000000001 E 10,00 001",
                                                          "0000000002 E 7,00 003"}));
    EXPECT_EQ(colunaGrade(tela().dtsMovCaixa, "NMTIPORECE"),
              (std::vector<std::string>{"Pix", "Dinheiro"}));
    EXPECT_EQ(comprovante(), esperado("7", "20/12/2026 12:30:00", {"Pix  R$7,00"}))
        << "the receipt of the second advance lists its own movements";
}

// The card receipt needs text from the dialog and FIdUtilTef set to "T". Text made of spaces
// counts as none.
TEST_P(AntecipacaoTest, TheCardReceiptNeedsTheDialogsTextAndACardTerminal) {
    struct Caso {
        const char* texto;
        const char* usaTef;
        bool imprime;
    };
    const Caso casos[] = {{"NSU 123456", "T", true}, {"", "T", false}, {"  ", "T", false},
                          {"NSU 123456", "N", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + "/" + c.usaTef);
        identificaAna();
        tela().FIdUtilTef = c.usaTef;
        // Cleared after identifying the consumer, so the counts below belong to this case alone.
        host.clear();
        host.script("Recebimento", recebido({{"002", "Cartão de Crédito", 10}}, c.texto));
        tela().dxfRecebimentoClick();
        // The advance receipt is printed in all four cases; the conditions apply to the card
        // receipt only.
        EXPECT_EQ(host.count("ImprimePadrao"), 1);
        const auto cupons = host.callsOf("ImprimeCupomTef");
        ASSERT_EQ(cupons.size(), c.imprime ? 1u : 0u);
        if (!c.imprime) continue;
        // The eleventh argument must equal the number of rows in the payment list.
        const int linhas = tela().cdsMovCaixa.recordCount();
        EXPECT_EQ(cupons[0].args,
                  (VariantArray{Variant("dataset:cdsUltTef"), Variant(0), Variant(c.texto),
                                Variant(0), Variant("S"), Variant("N"), Variant("LPT1"), Variant(0),
                                Variant(0), Variant("COMPRCRED"), Variant(linhas), Variant("N")}));
    }
}

INSTANTIATE_DB_TEST_SUITE_P(AntecipacaoTest);

}  // namespace
}  // namespace pagamento_test
