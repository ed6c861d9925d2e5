// The advance receipt end to end: the host's printing service sends it to a
// receipt printer (the simulator on 127.0.0.1), and the bytes the printer
// received read back as exactly the receipt.
#include <gtest/gtest.h>

#include "devices/escpos_decoder.h"
#include "devices/printer_services.h"
#include "devices/printer_simulator.h"
#include "host/services.h"
#include "pagamento_fixture.h"
#include "support/qt_wait.h"

namespace pagamento_test {
namespace {

using platform::Variant;
using test_support::Call;

class AntecipacaoImpressoraTest : public PagamentoTest {};

TEST_P(AntecipacaoImpressoraTest, TheReceiptArrivesOnThePrinterAsPrinted) {
    devices::sim::PrinterSimulator impressora;
    devices::PrinterSettings p;
    p.name = "nao-fiscal";
    p.port = "LPT1";
    p.kind = "2";
    p.transport = devices::TransportKind::Tcp;
    p.host = "127.0.0.1";
    // The simulator hands back the port it listens on, so the test does not depend on a fixed one.
    p.tcpPort = impressora.listenTcp();
    p.paperWidthMm = 58;
    p.timeouts = {1000, 2000, 500};
    devices::PrinterServices servicos(devices::PrinterRegistry({p}), [](const std::string&) {});
    // Replaces the recorded call with a real print. The lambda holds servicos by reference, so
    // that object must be alive whenever the screen prints.
    host.defaultAnswer("ImprimePadrao").onCall = [&](const Call& c) {
        servicos.ImprimePadrao(c.args[0].asString(), c.args[1].asString(), c.args[2].asString());
    };

    modoEncomenda();
    // The accents here, in the operator's name and in the payment type check that the text
    // survives the encoding for the printer and the decoding back.
    tela().FNmFilial = "Filial São João";
    db().execute("UPDATE COMANDAVEN SET DSCOMANDA = 'ENC_0000000042' WHERE NRVENDAREST = '0000000002'");
    identificaAna();
    // The two payments, 20 and 2, make up the order's total of 22.
    host.script("Recebimento", recebido({{"002", "Cartão de Crédito", 20}, {"001", "Dinheiro", 2}}));
    tela().dxfRecebimentoClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});

    // The bytes travel over TCP, so the job may arrive after the click returns; reading the jobs
    // without waiting could find none.
    ASSERT_TRUE(impressora.waitForJobs(1, test_support::kPatienceMs));
    const auto trabalhos = impressora.jobs();
    ASSERT_EQ(trabalhos.size(), 1u);
    // Compares the whole text, so a lost, repeated or reordered line fails as well as a wrong
    // character.
    EXPECT_EQ(devices::sim::printedText(devices::sim::decodeEscPos(trabalhos[0])),
              "--------------------------------------\n"
              "      Adiantamento da encomenda       \n"
              "--------------------------------------\n"
              "Filial: Filial São João\n"
              "Caixa: 002\n"
              "Operador: José Conceição\n"
              " \n"
              "Nr.: 0000000042\n"
              "Agendado para: 20/12/2026 12:30:00\n"
              "Cliente: Ana Souza\n"
              " \n"
              "Cartão de Crédito R$20,00\n"
              "Dinheiro  R$2,00\n"
              "--------------------------------------\n");
}

INSTANTIATE_DB_TEST_SUITE_P(AntecipacaoImpressoraTest);

}  // namespace
}  // namespace pagamento_test
