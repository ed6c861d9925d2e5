// The drawer check of item cancellation against the printer simulator over
// TCP: the host's drawer services read the simulated pin, the screen reads
// their answers for each printer set-up and drawer kind.
#include <gtest/gtest.h>

#include "desk/tfrmpedido.h"
#include "devices/printer_services.h"
#include "devices/printer_simulator.h"
#include "support/scripted_host.h"

namespace alteracao_pedido_test {
namespace {

// The scripted host with its drawer services taken from the real ones.
class DrawerHost : public test_support::ScriptedHost {
  public:
    explicit DrawerHost(devices::PrinterServices& printers) : printers_(printers) {}
    void Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) override {
        ScriptedHost::Estado_Gaveta_Imp(idEsquema, status);
        printers_.Estado_Gaveta_Imp(idEsquema, status);
    }
    int VerificaStatusGaveta(const std::string& kind, const std::string& port) override {
        ScriptedHost::VerificaStatusGaveta(kind, port);
        return printers_.VerificaStatusGaveta(kind, port);
    }

  private:
    devices::PrinterServices& printers_;
};

struct Caso {
    bool fiscal;        // the till prints on a fiscal printer
    const char* kind;   // drawer kind of the till and of the printer
    bool pinHigh;       // level of drawer pin 3
    bool open;          // what the screen must read
};

TEST(GavetaSimulada, DrawerReadsAsOpenOrClosedForEachKind) {
    const Caso casos[] = {
        {true, "1", false, true},   {true, "1", true, false},  {true, "2", true, true},
        {true, "2", false, false},  {false, "1", false, true}, {false, "1", true, false},
        {false, "2", true, true},   {false, "2", false, false},
    };
    for (const Caso& c : casos) {
        const std::string nome = std::string(c.fiscal ? "fiscal" : "non-fiscal") + ", kind " +
                                 c.kind + ", pin " + (c.pinHigh ? "high" : "low");
        devices::sim::PrinterSimulator simulator;
        devices::PrinterSettings printer;
        printer.name = "balcao";
        printer.port = "COM1";
        printer.kind = "2";
        printer.fiscal = c.fiscal;
        printer.transport = devices::TransportKind::Tcp;
        printer.host = "127.0.0.1";
        printer.tcpPort = simulator.listenTcp();
        printer.drawer.kind = c.kind;
        printer.timeouts = {1000, 2000, 1000};
        simulator.setState({.drawerPinHigh = c.pinHigh});
        devices::PrinterServices services(devices::PrinterRegistry({printer}), [](const std::string&) {});
        DrawerHost host(services);
        host.install();

        desk::TfrmPedido tela;
        tela.FUtilizaImpFis = c.fiscal;
        tela.FIdTipoGaveta = c.kind;
        tela.FSistemaQorNfce = true;
        tela.FIdVerGavetaNFis = "S";
        tela.FIdTipoImpNf3 = "2";
        tela.FCdPortImpNf3 = "COM1";
        bool aborted = false;
        try {
            tela.VerificaEstadoGaveta();
        } catch (const platform::EAbort&) {
            aborted = true;
        }
        EXPECT_EQ(aborted, c.open) << nome;
        EXPECT_GE(simulator.statusRequests(), 1) << nome;
        const std::vector<std::string> shown = host.messages();
        if (c.open) {
            ASSERT_EQ(shown.size(), 1u) << nome;
            EXPECT_EQ(shown[0], "Operação não permitida com a gaveta aberta.") << nome;
        } else {
            EXPECT_TRUE(shown.empty()) << nome;
        }
    }
}

}  // namespace
}  // namespace alteracao_pedido_test
