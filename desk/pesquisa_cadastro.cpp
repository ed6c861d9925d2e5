// Consumer search, registration and edit through the host's screens, and the
// checks that the consumer data a delivery order needs is on screen.
#include <QLineEdit>
#include <QTableView>
#include <exception>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/failure.h"
#include "host/mensagem.h"
#include "host/services.h"

namespace desk {

using platform::Variant;
using platform::VariantArray;

namespace {

// Keeps FEditandoConsumidor set for one identification only, also when the
// identification fails: a flag left set would make the next, unrelated
// identification keep the old order and offer to copy the address onto it.
struct Editando {
    explicit Editando(bool& f) : flag(f) { flag = true; }
    ~Editando() { flag = false; }
    bool& flag;
};

}  // namespace

void TfrmPedido::dxfPesqConsClick() {
    if (!adqConsumidor) return;
    platform::ClientDataSet& lista = *adqConsumidor;
    // The consumer record is the shown consumer for every other command;
    // unfiltering (and browsing) moves the list, so a cancelled search puts
    // it back on that consumer.
    const bool tinhaConsumidor = screen::hasRow(&lista);
    const Variant chave = Variant(VariantArray{Variant(screen::text(&lista, "CDCLIENTE")),
                                               Variant(screen::text(&lista, "CDCONSUMIDOR"))});
    lista.setFiltered(false);
    if (!host::hbq00002().Pesquisa(lista, "", "S", FCor1, FCor2, FCor3, FCor5, 0)) {
        if (tinhaConsumidor) lista.locate("CDCLIENTE;CDCONSUMIDOR", chave);
        return;
    }
    defineTextoTelefone("");  // clears the consumer area
    dbgHistorico->setFocus();
    const std::string cliente = screen::text(lista, "CDCLIENTE");
    const std::string consumidor = screen::text(lista, "CDCONSUMIDOR");
    ValidaConsumidor(cliente, consumidor, cliente);
}

void TfrmPedido::sbtNovoConsClick() {
    try {
        if (host::EmptyString(FCdCCusClie)) {
            host::Mensagem(msgPadrao.Msg("CUSTO_PADRAO"), "", "N", "N", 2);
            return;
        }
        if (host::EmptyString(FCdTipoCons)) {
            host::Mensagem(msgPadrao.Msg("TP_CONS"), "", "N", "N", 2);
            return;
        }
        std::string resposta;
        host::hbq00004().CriaTelaPed04900(
            VariantArray{Variant(FCdCliente), Variant(std::string()),
                         Variant(host::SoNumerosStr(edtTelefone->text().toStdString())), Variant("NOVO")},
            3, FRetornoTela, resposta);
        if (resposta != "SAIR") {
            Editando editando(FEditandoConsumidor);
            ValidaConsumidor(resposta, "", "");
        }
    } catch (const std::exception& e) {
        host::showFailure(e);
    }
}

void TfrmPedido::sbtEditarConsumidorClick() {
    if (host::EmptyString(bldNmCons->caption())) return;
    try {
        FRetornoTela = Variant::array(16);
        std::string resposta;
        host::hbq00004().CriaTelaPed04900(
            VariantArray{Variant(screen::text(adqConsumidor, "CDCLIENTE")),
                         Variant(screen::text(adqConsumidor, "CDCONSUMIDOR")), Variant(std::string()),
                         Variant("EDITAR")},
            3, FRetornoTela, resposta);
        const std::string consumidor =
            FRetornoTela.isArray() && !FRetornoTela.asArray().empty() ? FRetornoTela[0].asString()
                                                                      : std::string();
        if (resposta != "SAIR") {
            Editando editando(FEditandoConsumidor);
            ValidaConsumidor(resposta, consumidor, "");
        }
    } catch (const std::exception& e) {
        host::showFailure(e);
    }
}

bool TfrmPedido::Vd_Consumidor() {
    const char* falta = nullptr;
    if (host::EmptyString(bldNmCons->caption())) falta = "NONINF";
    else if (host::EmptyString(bldEndereco->caption())) falta = "ENDINF";
    else if (host::EmptyString(bldBairro->caption())) falta = "BAIRROINF";
    else if (host::EmptyString(bldMunicipio->caption())) falta = "MUNIINF";
    else if (host::EmptyString(lblResidencial->caption()) && host::EmptyString(lblComercial->caption()) &&
             host::EmptyString(lblCelular->caption()))
        falta = "TELEFONEINF";
    if (!falta) return true;
    host::Mensagem(msgPadrao.Msg(falta), "", "N", "N", 3);
    return false;
}

bool TfrmPedido::Vd_GravaPedidos() {
    struct Dado {
        std::string valor;
        Label* titulo;
    };
    const Dado dados[] = {
        {bldNmCons->caption(), lblConsumidor},   {bldEndereco->caption(), lblEndereco},
        {bldBairro->caption(), lblBairro},       {bldMunicipio->caption(), lblCidade},
        {edtTelefone->text().toStdString(), lblTelefone},
    };
    bool completo = true;
    for (const Dado& d : dados) {
        if (host::EmptyString(d.valor)) {
            d.titulo->setFontColor(kMissingDataColour);
            completo = false;
        }
    }
    if (!completo) host::Mensagem(msgPadrao.Msg("VD_CONS"), "", "N", "N", 3);
    return completo;
}

}  // namespace desk
