// Order changes and item cancellation: products added through the host's sale
// screen (with the subgroup quantity discount), products cancelled through the
// host's cancellation screen after the drawer and access checks.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/filter.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;

namespace {

// Origins whose orders get the subgroup quantity discount.
bool temDescontoSubGrupo(const std::string& origem) {
    return origem == "DLV_IFO" || origem == "DLV_CAL" || origem == "DLV_SIT";
}

// Order statuses whose products may still change: pending, in production, produced.
bool pedidoAberto(const std::string& status) {
    return status == "1" || status == "2" || status == "3";
}

// Loads a packet the data service answered into ds. A failure text in its
// place ends the command with the reason the data could not be read.
void carregaPacote(ClientDataSet& ds, const Variant& resposta, const std::string& oQue) {
    if (!resposta.isPacket())
        throw std::runtime_error("Não foi possível carregar " + oQue + ": " +
                                 (resposta.isText() ? resposta.asString() : resposta.describe()));
    ds.setData(resposta.asPacket());
}

// Runs a step of a command: a failure is shown with its own text (kind 3); a
// silent abort goes on to the caller.
template <typename Passo>
bool semFalha(Passo&& passo) {
    try {
        passo();
        return true;
    } catch (const platform::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        host::Mensagem(e.what(), {}, "N", "N", 3, {}, "002", 0, nullptr);
        return false;
    }
}

}  // namespace

void TfrmPedido::conferePagamento(const std::string& nrVendaRest) {
    if (screen::hasRow(&cdsMovCaixa) &&
        !VendaOk_ComRecebimento(FCdFilial, nrVendaRest, FVrTaxaEntrega, FVrDesconto))
        host::Mensagem(msgPadrao.Msg("vrTot_Alterado"), {}, "N", "N", 3, {}, "002", 0, nullptr);
}

void TfrmPedido::recarregaPedido(const std::string& nrVendaRest) {
    FNrVendaRestSel = nrVendaRest;
    CarregaPedidos(screen::text(adqConsumidor, "CDCLIENTE"),
                   screen::text(adqConsumidor, "CDCONSUMIDOR"));
    VoltaAoPedido();
}

void TfrmPedido::dxfAlterarPedidoClick() {
    semFalha([this] {
        ClientDataSet& h = cdsHistoricoVendas;
        const std::string nrVendaRest = screen::text(h, "NRVENDAREST");
        const std::string nrComanda = screen::text(h, "NRCOMANDA");

        FRetornoTela = Variant::array(10);
        const VariantArray parametros{Variant(nrVendaRest),
                                      Variant(screen::text(h, "DSCOMANDA")),
                                      Variant(screen::text(h, "CDCLIENTE")),
                                      Variant(std::string()),
                                      Variant(nrComanda),
                                      Variant(std::string()),
                                      Variant(std::string("D")),
                                      Variant(screen::text(h, "CDCONSUMIDOR")),
                                      Variant(false),
                                      Variant(FIdRetBalLoja)};
        host::hbq00002().VendaCons(parametros, 9, FRetornoTela);
        FRetorno[0] = FRetornoTela.isArray() && !FRetornoTela.asArray().empty()
                          ? FRetornoTela.asArray()[0].asString()
                          : std::string();
        if (FRetorno[0] == "FECHA_SISTEMA") {
            for (size_t i = 1; i <= 6; ++i) FRetorno[i].clear();
            FRetorno[7] = "B";
            FRetornoFlag = false;
            accept();  // the desk closes; the order is still brought up to date below
        }

        conferePagamento(nrVendaRest);
        host::MensagemMetodo(setStatusPedidos(FCdFilial, nrVendaRest, nrComanda), true, 0,
                             "setStatusPedidos", "Cli_Ped04700",
                             FCdFilial + "-" + nrVendaRest + "-" + nrComanda, "002");
        recarregaPedido(nrVendaRest);

        // The discount belongs to the changed order: when it is no longer
        // listed, another order is current and gets none.
        if (screen::text(h, "NRVENDAREST") != nrVendaRest ||
            !temDescontoSubGrupo(screen::text(h, "IDORGCMDVENDA")))
            return;
        const double desconto = CalculaDescSubGrupo(cdsHistItemVendas);
        if (desconto > 0) {
            host::MensagemMetodo(setDescQtdeSub(FCdFilial, nrVendaRest, nrComanda, desconto), true,
                                 0, "setDescQtdeSub", "Cli_Ped04700",
                                 FCdFilial + "-" + nrVendaRest + "-" + nrComanda + "-" +
                                     platform::FloatToStr(desconto),
                                 "002");
            recarregaPedido(nrVendaRest);
        }
    });
}

double TfrmPedido::CalculaDescSubGrupo(ClientDataSet& itens) {
    if (!cdsProdutos.active()) cdsProdutos.createDataSet();  // declared by the frame
    cdsProdutos.setFiltered(false);
    cdsProdutos.emptyDataSet();
    double desconto = 0;

    // Every item of the order counts, whatever its status.
    for (itens.first(); !itens.eof(); itens.next()) {
        const std::string cdProduto = screen::text(itens, "CDPRODUTO");
        carregaPacote(cdsSubGrProd, getSubGrProd(cdProduto), "o subgrupo do produto " + cdProduto);
        cdsProdutos.append();
        cdsProdutos.fieldByName("CDPRODUTO").setAsString(cdProduto);
        cdsProdutos.fieldByName("QTPRODCOMVEN").setAsFloat(screen::number(itens, "QTPRODCOMVEN"));
        cdsProdutos.fieldByName("VRPRECCOMVEN").setAsFloat(screen::number(itens, "VRPRECCOMVEN"));
        cdsProdutos.fieldByName("NMPRODUTO").setAsString(screen::text(itens, "NMPRODUTO"));
        const bool temSubGrupo = !cdsSubGrProd.isEmpty();
        cdsProdutos.fieldByName("CDGRUPPROD")
            .setAsString(temSubGrupo ? screen::text(cdsSubGrProd, "CDGRUPPROD") : std::string());
        cdsProdutos.fieldByName("CDSUBGRPROD")
            .setAsString(temSubGrupo ? screen::text(cdsSubGrProd, "CDSUBGRPROD") : std::string());
        cdsProdutos.post();
    }

    cdsProdutos.first();
    while (!cdsProdutos.isEmpty()) {
        const std::string grupo = screen::text(cdsProdutos, "CDGRUPPROD");
        const std::string subGrupo = screen::text(cdsProdutos, "CDSUBGRPROD");
        carregaPacote(cdsDescQtdeSub, getDescQtdeSub(grupo, subGrupo),
                      "as faixas de desconto do subgrupo " + grupo + "/" + subGrupo);
        if (cdsDescQtdeSub.isEmpty()) {
            cdsProdutos.del();
            continue;
        }

        // The subgroup's quantity and value, each of its rows counted once.
        double quantidade = 0;
        double valor = 0;
        const int antes = cdsProdutos.recordCount();
        cdsProdutos.setFilter("CDGRUPPROD = " + platform::quoteFilterText(grupo) +
                              " AND CDSUBGRPROD = " + platform::quoteFilterText(subGrupo));
        cdsProdutos.setFiltered(true);
        cdsProdutos.first();
        while (!cdsProdutos.isEmpty()) {
            const double qt = screen::number(cdsProdutos, "QTPRODCOMVEN");
            quantidade += qt;
            valor += qt * screen::number(cdsProdutos, "VRPRECCOMVEN");
            cdsProdutos.del();
        }

        // Bands include both ends; every band that matches adds its share.
        for (cdsDescQtdeSub.first(); !cdsDescQtdeSub.eof(); cdsDescQtdeSub.next()) {
            if (screen::number(cdsDescQtdeSub, "QTINICIALFX") <= quantidade &&
                quantidade <= screen::number(cdsDescQtdeSub, "QTFINALFX"))
                desconto =
                    host::Trunc2(screen::number(cdsDescQtdeSub, "QTPERCDESC") * valor / 100 + desconto);
        }
        cdsProdutos.setFiltered(false);
        // A row the filter did not match (a value it reads differently) is
        // dropped uncounted, so that the computation always ends.
        if (cdsProdutos.recordCount() == antes &&
            cdsProdutos.locate("CDGRUPPROD;CDSUBGRPROD",
                               Variant(VariantArray{Variant(grupo), Variant(subGrupo)})))
            cdsProdutos.del();
        cdsProdutos.first();
    }
    return desconto;
}

void TfrmPedido::VerificaEstadoGaveta() {
    const bool temGaveta = !host::EmptyString(FIdTipoGaveta) && FIdTipoGaveta != "0";
    bool aberta = false;
    if (FUtilizaImpFis) {
        if (temGaveta) {
            // The fiscal printer answers the level of the drawer's pin, which
            // each drawer kind reads its own way.
            std::string status;
            host::hbq00001().Estado_Gaveta_Imp(FIdEsquema, status);
            if (status == "00" && FIdTipoGaveta == "1") {
                aberta = true;
            } else {
                host::hbq00001().Estado_Gaveta_Imp(FIdEsquema, status);
                aberta = status != "00" && FIdTipoGaveta == "2";
            }
        }
    } else if (temGaveta && (FSistemaQorSat || FSistemaQorNfce) && FIdVerGavetaNFis == "S") {
        aberta = host::hbq00002().VerificaStatusGaveta(FIdTipoImpNf3, FCdPortImpNf3) == 1;
    }
    if (!aberta) return;
    host::Mensagem(msgPadrao.Msg("Gaveta_Aberta"), {}, "N", "N", FUtilizaImpFis ? 3 : 2, {}, "002",
                   0, nullptr);
    throw platform::EAbort();
}

void TfrmPedido::dxfCancelarProdutoClick() {
    VerificaEstadoGaveta();
    const std::string nrComanda = screen::text(cdsHistoricoVendas, "NRCOMANDA");
    if (nrComanda.empty()) {
        // The catalogue has no line for this key; an empty text is never shown.
        std::string texto = msgPadrao.Msg("CMD_DEV");
        if (texto.empty()) texto = "Operação bloqueada. O pedido não tem comanda.";
        host::Mensagem(texto, {}, "N", "N", 3, {}, "002", 0, nullptr);
        throw platform::EAbort();
    }
    std::string resposta;
    if (!host::hbq00002().VerificaAcesso(FCtCancItemGen, FCdOperador, resposta)) return;
    CancelaItem(nrComanda);
}

void TfrmPedido::CancelaItem(const std::string& NrComanda) {
    const bool ok = semFalha([&] {
        ClientDataSet& h = cdsHistoricoVendas;
        if (!h.active() ||
            !h.locate("NRCOMANDA", Variant(NrComanda), {.caseInsensitive = true})) {
            host::Mensagem(msgPadrao.Msg("PED_NCAD"), {}, "N", "N", 3, {}, "002", 0, nullptr);
            return;
        }
        if (!pedidoAberto(screen::text(h, "IDSTCOMANDA"))) {
            host::Mensagem(msgPadrao.Msg("CANCPROD_NAO"), {}, "N", "N", 3, {}, "002", 0, nullptr);
            return;
        }
        const std::string nrVendaRest = screen::text(h, "NRVENDAREST");
        host::hbq00002().CancelaProduto(screen::text(h, "NRCOMANDA"), screen::text(h, "DSCOMANDA"),
                                        "DLV");
        conferePagamento(nrVendaRest);
        recarregaPedido(nrVendaRest);
    });
    if (!ok) throw platform::EAbort();
}

}  // namespace desk
