// New order: the order origins the attendant can choose. The commands of this
// area are not built yet; their handlers do nothing.
#include <memory>

#include "desk/tfrmpedido.h"

namespace desk {
namespace {

struct Tabelas {
    std::vector<std::string> codigos = {"DLV_IFO", "DLV_PJA", "DLV_SIT", "DLV_CAL", "DLV_INT",
                                        "DLV_APP", "DLV_QOR", "DLV_TAA", "DLV_UBR", "DLV_RAP",
                                        "DLV_99F", "DLV_JAM", "DLV_WZP", "DLV_ANT"};
    std::vector<std::string> nomes = {"iFood",     "Pedidos Já", "Site",      "Call Center",
                                      "Integração", "App",        "Zentalo",   "Auto Atendimento",
                                      "Uber Eats", "Rappi",      "99 Food",   "James",
                                      "WhatsApp",  "Anota Ai"};
};

std::unique_ptr<Tabelas> g_tabelas;

const Tabelas& tabelas() {
    if (!g_tabelas) g_tabelas = std::make_unique<Tabelas>();
    return *g_tabelas;
}

}  // namespace

const std::vector<std::string>& codigosOrigem() { return tabelas().codigos; }
const std::vector<std::string>& nomesOrigem() { return tabelas().nomes; }

void liberaTabelasOrigem() { g_tabelas.reset(); }

bool tabelasOrigemCarregadas() { return g_tabelas != nullptr; }

void TfrmPedido::dxfNovoPedidoClick() {}

void TfrmPedido::dbgHistoricoDblClick() {}

void TfrmPedido::PreencheOrigensPedidos() {}

}  // namespace desk
