// New order: the order is recorded with its address, given its origin and
// its own number where the store allows it, and handed to the host's sale
// screen; the origin and number of an order of the history change the same
// way. Also the order origins the attendant can choose.
#include <QCoreApplication>
#include <QTableView>
#include <memory>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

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

constexpr const char* kUnidade = "Cli_Ped04700";

// The values of a log text, joined with "-".
std::string junta(std::initializer_list<std::string> valores) {
    std::string texto;
    for (const std::string& v : valores) texto += (texto.empty() ? "" : "-") + v;
    return texto;
}

// Origin and number of the current order may be changed here only when its
// store allows it and the order was taken at this desk.
bool podeAlterarOrigemNumero(ClientDataSet& h) {
    return screen::text(h, "IDALTORIGPEDDLV") == "S" && screen::text(h, "IDORIGEMPEDQOR") == "S";
}

// The origin list; true when the attendant chose one and it was recorded on
// the current order.
bool escolheOrigem(TfrmPedido& t) {
    ClientDataSet& origens = t.cdsOrigensPedidos;
    if (!host::hbq00002().Pesquisa(origens, "", "", t.FCor1, t.FCor2, t.FCor3, t.FCor5, 1) ||
        !screen::hasRow(&origens))
        return false;
    QCoreApplication::processEvents();
    const std::string codigo = screen::text(origens, "IDORIGEMPED");
    const std::string nrVendaRest = screen::text(t.cdsHistoricoVendas, "NRVENDAREST");
    const std::string nrComanda = screen::text(t.cdsHistoricoVendas, "NRCOMANDA");
    host::MensagemMetodo(setAlteraOrigemPed(t.FCdFilial, t.FCdLoja, nrVendaRest, nrComanda, codigo),
                         true, 0, "setAlteraOrigemPed", kUnidade,
                         junta({t.FCdFilial, t.FCdLoja, nrVendaRest, nrComanda, codigo}), t.FIdEsquema);
    return true;
}

enum class Numero { Cancelado, Alterado, Ocupado };

// One prompt for the current order's own number. A free number becomes its
// description; a number an open order of the store carries is refused with
// a message. `digitado` keeps what was typed, for the next prompt.
Numero informaNumero(TfrmPedido& t, std::string& digitado) {
    const host::TMessages& m = t.msgPadrao;
    if (!host::hbq00002().TecladoNumerico(digitado, m.Msg("Alt_Num_Ped"), m.Msg("NrPed_Novo"),
                                          m.Msg("INFOR_PEDIDO"), 10, 0, 0, 0, 0, 0))
        return Numero::Cancelado;
    const std::string descricao = "DLV_" + host::Ajusta(digitado, 10);
    const Variant livre = host::MensagemMetodo(getValPedExiste(t.FCdFilial, t.FCdLoja, descricao), true,
                                               0, "ValPedExiste", kUnidade,
                                               junta({t.FCdFilial, t.FCdLoja, descricao}), t.FIdEsquema);
    if (!livre.asBoolean()) {
        host::Mensagem(m.Msg("Ped_ja_existe"), "", "N", "N", 3);
        return Numero::Ocupado;
    }
    const std::string nrVendaRest = screen::text(t.cdsHistoricoVendas, "NRVENDAREST");
    const std::string nrComanda = screen::text(t.cdsHistoricoVendas, "NRCOMANDA");
    host::MensagemMetodo(setAlteraNumPed(t.FCdFilial, t.FCdLoja, nrVendaRest, nrComanda, descricao),
                         true, 0, "setAlteraNumPed", kUnidade,
                         junta({t.FCdFilial, t.FCdLoja, nrVendaRest, nrComanda, descricao}),
                         t.FIdEsquema);
    return Numero::Alterado;
}

// Closes the screen when the command that asked for it ends, however it
// ends: the steps after the request still run.
struct FechaAoTerminar {
    QDialog* tela = nullptr;
    ~FechaAoTerminar() {
        if (tela) tela->done(QDialog::Rejected);
    }
};

}  // namespace

const std::vector<std::string>& codigosOrigem() { return tabelas().codigos; }
const std::vector<std::string>& nomesOrigem() { return tabelas().nomes; }

void liberaTabelasOrigem() { g_tabelas.reset(); }

bool tabelasOrigemCarregadas() { return g_tabelas != nullptr; }

void TfrmPedido::dxfNovoPedidoClick() {
    if (!Vd_Consumidor()) return;
    if (FIdTipoPedido == "E" && !FDataHoraInformada) {
        host::Mensagem(msgPadrao.Msg("Inf_DataHora"), "", "N", "N", 0);
        return;
    }
    if (!AbreNovoPedido()) {
        host::Mensagem(msgPadrao.Msg("ERRO_PEDIDO"), "", "N", "N", 3);
        return;
    }
    FRetornoTela = Variant::array(10);

    // The store's permission is read from the order current before this one:
    // a consumer without orders gets no prompt.
    if (podeAlterarOrigemNumero(cdsHistoricoVendas)) {
        recarregaPedido(screen::text(cdsRetorno, "NRVENDAREST"));
        escolheOrigem(*this);
        std::string digitado;
        while (informaNumero(*this, digitado) == Numero::Ocupado) {
        }
    }

    const VariantArray parametros = {
        Variant(screen::text(cdsRetorno, "NRVENDAREST")),
        Variant(screen::text(cdsRetorno, "DSCOMANDA")),
        Variant(screen::text(adqConsumidor, "CDCLIENTE")),
        Variant(std::string()),
        Variant(screen::text(cdsRetorno, "NRCOMANDA")),
        Variant(std::string()),
        Variant("D"),
        Variant(screen::text(adqConsumidor, "CDCONSUMIDOR")),
        Variant(false),
        Variant(FIdRetBalLoja),
    };
    host::hbq00002().VendaCons(parametros, 9, FRetornoTela);

    FechaAoTerminar fecha;
    FRetorno[0] = FRetornoTela.isArray() && !FRetornoTela.asArray().empty()
                      ? FRetornoTela[0].asString()
                      : std::string();
    if (FRetorno[0] == "FECHA_SISTEMA") {
        for (size_t i = 1; i <= 6; ++i) FRetorno[i].clear();
        FRetorno[7] = "B";
        FRetornoFlag = false;
        fecha.tela = this;
    }

    recarregaPedido(FNrVendaRest);
    AlteraEndereco();
    CalcTaxaEntrega();
    ControleBotoes();
}

bool TfrmPedido::AbreNovoPedido() {
    try {
        if (!Vd_GravaPedidos()) return false;
        PreencheEndereco(false);
        const std::string cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
        const std::string cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
        const Variant resultado = setGravaPedido(
            FIdControProd, FCdFilial, FCdLojaPedido, cdCliente, cdConsumidor, FCdOperador,
            Variant(cdsPedidos.data()), Variant(cdsEndePedido.data()), Variant(cdsMovCaixa.data()),
            FCdCaixa, FIdOrigemPadrao, FIdRetBalLoja, FVrTaxaEntrega, FIdZeraPedDlvMen,
            FIdTipoPedido, FDtHrAgendada);
        const std::string log =
            junta({FCdFilial, FCdLojaPedido, cdCliente, cdConsumidor, FCdOperador, "cdsPedidos.data",
                   "cdsEndePedido.data", "cdsMovCaixa.data", FCdCaixa, FIdOrigemPadrao,
                   FIdRetBalLoja, platform::FloatToStr(FVrTaxaEntrega), FIdZeraPedDlvMen});
        cdsRetorno.setData(
            host::MensagemMetodo(resultado, true, 0, "SetGravaPedido", kUnidade, log, FIdEsquema)
                .asPacket());
        return true;
    } catch (const platform::EAbort&) {
        return false;  // the failure has been shown by MensagemMetodo
    } catch (const std::exception& e) {
        host::Mensagem(e.what(), "", "N", "N", 3);
        return false;
    }
}

void TfrmPedido::dbgHistoricoDblClick() {
    if (!podeAlterarOrigemNumero(cdsHistoricoVendas)) return;
    const platform::Field* campo = dtsHistoricoVendas->fieldOf(dbgHistorico->currentIndex().column());
    if (!campo) return;
    const std::string nrVendaRest = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    if (campo->fieldName() == "IDORGCMDVENDA") {
        if (escolheOrigem(*this)) recarregaPedido(nrVendaRest);
    } else if (campo->fieldName() == "DSCOMANDA") {
        std::string digitado;
        if (informaNumero(*this, digitado) == Numero::Alterado) recarregaPedido(nrVendaRest);
    }
}

void TfrmPedido::PreencheOrigensPedidos() {
    cdsOrigensPedidos.close();
    cdsOrigensPedidos.createDataSet();
    const std::vector<std::string>& codigos = codigosOrigem();
    const std::vector<std::string>& nomes = nomesOrigem();
    // Each row goes in before the one added before it: the list reads from
    // the last origin to the first.
    for (size_t i = 0; i < codigos.size(); ++i) {
        cdsOrigensPedidos.insert();
        cdsOrigensPedidos.fieldByName("IDORIGEMPED").setAsString(codigos[i]);
        cdsOrigensPedidos.fieldByName("NMORIGEMPED").setAsString(nomes[i]);
        cdsOrigensPedidos.post();
    }
}

}  // namespace desk
