// Delivery address: the order's address record, built from the screen or from the consumer's
// registered address, the address shown for the order's fulfilment mode, and the two address
// commands (the host's address screen and the consumer's earlier addresses).
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;

namespace {

// A text field takes at most its size in characters; a longer value (a
// complement recorded on an older order, say) is cut as the field stores it.
void grava(ClientDataSet& ds, const char* campo, const std::string& valor) {
    platform::Field& f = ds.fieldByName(campo);
    f.setAsString(f.size() > 0 ? platform::utf8::left(valor, static_cast<size_t>(f.size())) : valor);
}

// The packet with the data set's declared fields first, in their declared
// order, then any other column: the list dialog shows the columns in the
// order the screen gives them, whatever order the query returns.
DataPacket naOrdemDeclarada(ClientDataSet& ds, const DataPacket& pacote) {
    std::vector<size_t> ordem;
    std::vector<bool> usado(pacote.fieldCount(), false);
    for (const platform::FieldDef& d : ds.fieldDefs()) {
        const int i = pacote.fieldIndex(d.name);
        if (i >= 0 && !usado[static_cast<size_t>(i)]) {
            ordem.push_back(static_cast<size_t>(i));
            usado[static_cast<size_t>(i)] = true;
        }
    }
    for (size_t i = 0; i < pacote.fieldCount(); ++i)
        if (!usado[i]) ordem.push_back(i);
    std::vector<platform::FieldDef> campos;
    for (size_t i : ordem) campos.push_back(pacote.field(i));
    std::vector<platform::Row> linhas;
    linhas.reserve(pacote.rowCount());
    for (const platform::Row& r : pacote.rows()) {
        platform::Row linha;
        for (size_t i : ordem) linha.push_back(i < r.size() ? r[i] : Variant::null());
        linhas.push_back(std::move(linha));
    }
    return DataPacket(std::move(campos), std::move(linhas));
}

// The fee of a newly chosen address. Pickup and eat-in orders pay no
// delivery, whatever the district charges.
void aplicaTaxa(TfrmPedido& t, double vrTxEntrega) {
    t.FVrTaxaEntrega = (t.FIdRetBalLoja == "S" || t.FIdRetBalLoja == "C") ? 0 : vrTxEntrega;
    t.lblValorEntrega->setCaption(platform::FormatCurrency(t.FVrTaxaEntrega));
}

}  // namespace

void TfrmPedido::keepAddressCodes(ClientDataSet* ds) {
    FCdPais = screen::text(ds, "CDPAIS");
    FNmPais = screen::text(ds, "NMPAIS");
    FSgEstado = screen::text(ds, "SGESTADO");
    FCdMunicipio = screen::text(ds, "CDMUNICIPIO");
    FCdBairro = screen::text(ds, "CDBAIRRO");
}

void TfrmPedido::mostraEnderecoCadastro(ClientDataSet* ds) {
    bldEndereco->setCaption(screen::text(ds, "DSENDECONS"));
    bldBairro->setCaption(screen::firstChars(screen::text(ds, "NMBAIRRO"), 20));
    bldMunicipio->setCaption(screen::text(ds, "NMMUNICIPIO"));
    bldComplemento->setCaption(screen::firstChars(screen::text(ds, "DSCOMPLENDECONS"), 26));
    bldCep->setCaption(screen::text(ds, "NRCEPCONS"));
}

void TfrmPedido::PreencheEndereco(bool daTela) {
    if (!cdsEndePedido.active()) {
        cdsEndePedido.createDataSet();  // declared by the frame
    } else {
        cdsEndePedido.emptyDataSet();
    }
    ClientDataSet* c = adqConsumidor;
    cdsEndePedido.append();
    if (daTela) {
        grava(cdsEndePedido, "CDPAIS", FCdPais);
        grava(cdsEndePedido, "NMPAIS", FNmPais);
        grava(cdsEndePedido, "SGESTADO", FSgEstado);
        grava(cdsEndePedido, "CDMUNICIPIO", FCdMunicipio);
        grava(cdsEndePedido, "CDBAIRRO", FCdBairro);
        grava(cdsEndePedido, "NRCEPCONSCOMAND", bldCep->caption());
        grava(cdsEndePedido, "NMBAIRRO", bldBairro->caption());
        grava(cdsEndePedido, "DSENDECONS", bldEndereco->caption());
        grava(cdsEndePedido, "NMMUNICIPIO", bldMunicipio->caption());
        grava(cdsEndePedido, "DSCOMPLENDECONS", bldComplemento->caption());
        grava(cdsEndePedido, "DSREFENDECONS", lblReferencia->caption());
        grava(cdsEndePedido, "NRENDECONS", FNrEndeCons);
    } else {
        grava(cdsEndePedido, "CDPAIS", screen::text(c, "CDPAIS"));
        grava(cdsEndePedido, "NMPAIS", screen::text(c, "NMPAIS"));
        grava(cdsEndePedido, "SGESTADO", screen::text(c, "SGESTADO"));
        grava(cdsEndePedido, "CDMUNICIPIO", screen::text(c, "CDMUNICIPIO"));
        grava(cdsEndePedido, "CDBAIRRO", screen::text(c, "CDBAIRRO"));
        grava(cdsEndePedido, "NRCEPCONSCOMAND", screen::text(c, "NRCEPCONS"));
        grava(cdsEndePedido, "NMBAIRRO", screen::text(c, "NMBAIRRO"));
        grava(cdsEndePedido, "DSENDECONS", screen::text(c, "DSENDECONS"));
        grava(cdsEndePedido, "NMMUNICIPIO", screen::text(c, "NMMUNICIPIO"));
        grava(cdsEndePedido, "DSCOMPLENDECONS", screen::text(c, "DSCOMPLENDECONS"));
        grava(cdsEndePedido, "DSREFENDECONS", screen::text(c, "DSREFERENDECONS"));
        grava(cdsEndePedido, "NRENDECONS", screen::text(c, "NRENDECONS"));
    }
    cdsEndePedido.post();
}

void TfrmPedido::AlteraEndereco() {
    ClientDataSet& h = cdsHistoricoVendas;
    ClientDataSet* c = adqConsumidor;
    const bool temPedido = screen::hasRow(&h);
    if (FIdRetBalLoja == "S" || FIdRetBalLoja == "C") {
        bldEndereco->setCaption(screen::text(cdsEndeFili, "DSENDEFILI"));
        bldBairro->setCaption(screen::firstChars(screen::text(cdsEndeFili, "NMBAIRFILI"), 20));
        bldMunicipio->setCaption(screen::text(cdsEndeFili, "NMMUNICIPIO"));
        bldComplemento->setCaption({});
        bldCep->setCaption(screen::text(cdsEndeFili, "NRCEPFILI"));
    } else if (!temPedido) {
        mostraEnderecoCadastro(c);
    } else {
        bldEndereco->setCaption(screen::text(h, "DSENDECONSCOMAN"));
        bldBairro->setCaption(screen::text(h, "NMBAIRRO"));
        bldMunicipio->setCaption(screen::text(h, "NMMUNICIPIO"));
        const std::string complemento = screen::text(h, "DSCOMPLENDCOCOM");
        bldComplemento->setCaption(screen::text(h, "IDORGCMDVENDA") == "DLV_IFO" && !complemento.empty()
                                       ? complemento
                                       : screen::firstChars(screen::text(c, "DSCOMPLENDECONS"), 26));
        bldCep->setCaption(screen::text(h, "NRCEPCONSCOMAND"));
    }
    // An order that holds this mode and fee already needs no write (nor its
    // commit); without an order there is nothing to record them on.
    const bool gravados = temPedido && !screen::text(h, "IDRETBALLOJA").empty() &&
                          !screen::text(h, "VRACRCOMANDA").empty() &&
                          screen::text(h, "IDRETBALLOJA") == FIdRetBalLoja &&
                          screen::number(h, "VRACRCOMANDA") == FVrTaxaEntrega;
    if (!gravados) GravaModoTaxa();
}

void TfrmPedido::storeAddressOnOrder() {
    ClientDataSet& h = cdsHistoricoVendas;
    PreencheTotal(screen::number(h, "VALOR"));
    Vd_GravaPedidos();  // marks what is missing; the address is stored all the same
    PreencheEndereco(true);
    const std::string nrVendaRest = screen::text(h, "NRVENDAREST");
    const std::string nrComanda = screen::text(h, "NRCOMANDA");
    host::MensagemMetodo(alteraEndEntrega(FCdFilial, nrVendaRest, nrComanda, Variant(cdsEndePedido.data())),
                         true, 0, "alteraEndEntrega", "Cli_Ped04700",
                         FCdFilial + "-" + nrVendaRest + "-" + nrComanda + "-" + "cdsEndePedido.data",
                         FIdEsquema);
    // The data service removes payments that no longer cover the new total.
    conferePagamento(nrVendaRest);
    recarregaPedido(nrVendaRest);
}

void TfrmPedido::sbtEndEntregaClick() {
    // One guarded command: a failure anywhere shows its text and ends it.
    executaComando([this] {
        PreencheEndereco(true);
        FRetornoTela = Variant::array(10);
        const VariantArray parametros{Variant(screen::text(adqConsumidor, "CDCLIENTE")),
                                      Variant(screen::text(adqConsumidor, "CDCONSUMIDOR")),
                                      Variant(bldNmCons->caption()),
                                      Variant(screen::text(cdsHistoricoVendas, "NRCOMANDA")),
                                      Variant(cdsEndePedido.data())};
        std::string resposta;
        host::hbq00004().CriaTelaPed04800(parametros, 4, FRetornoTela, resposta);
        const Variant devolvido =
            FRetornoTela.isArray() && !FRetornoTela.asArray().empty() ? FRetornoTela[0] : Variant();
        if (devolvido.isPacket())
            cdsNewEndereco.setData(devolvido.asPacket());
        else
            cdsNewEndereco.close();
        if (resposta == "SAIR") return;
        if (!screen::hasRow(&cdsNewEndereco))
            throw std::runtime_error("A tela de endereço não devolveu o endereço; nada foi alterado.");

        ClientDataSet& n = cdsNewEndereco;
        mostraEnderecoCadastro(&n);
        FCdPais = screen::text(n, "CDPAIS");
        FSgEstado = screen::text(n, "SGESTADO");
        FCdMunicipio = screen::text(n, "CDMUNICIPIO");
        FCdBairro = screen::text(n, "CDBAIRRO");
        lblReferencia->setCaption(screen::text(n, "DSREFERENDECONS"));
        // The house number and the country name stay those of the order.
        aplicaTaxa(*this, screen::number(n, "VRTXENTREGA"));
        lblTempoEntrega->setCaption(screen::text(n, "QTHORAENTREGA"));
        storeAddressOnOrder();
    });
}

void TfrmPedido::sbtHistoricoEnderecoClick() {
    const std::string cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
    const std::string cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
    // A list that cannot be read is reported; the command goes on with what it holds.
    executaComando([&] {
        const Variant pacote =
            host::MensagemMetodo(GetUltEnderecos(cdCliente, cdConsumidor), true, 0, "GetUltEnderecos",
                                 "Cli_Ped04700", cdCliente + "-" + cdConsumidor + "-", FIdEsquema);
        cdsEndereco.setData(naOrdemDeclarada(cdsEndereco, pacote.asPacket()));
    });
    if (!screen::hasRow(&cdsEndereco)) {
        host::Mensagem(msgPadrao.Msg("END_NCAD"), "", "N", "N", 2);
        return;
    }
    if (!host::hbq00002().Pesquisa(cdsEndereco, "", "S", FCor1, FCor2, FCor3, FCor5, 0)) return;

    ClientDataSet& e = cdsEndereco;
    keepAddressCodes(&e);
    FNrEndeCons = screen::text(e, "NRENDECONSVENDA");
    bldCep->setCaption(screen::text(e, "NRCEPCONSVENDA"));
    bldBairro->setCaption(screen::text(e, "NMBAIRRO"));
    bldEndereco->setCaption(screen::text(e, "DSENDECONSVENDA"));
    bldNumero->setCaption(screen::text(e, "NRENDECONSVENDA"));
    bldMunicipio->setCaption(screen::text(e, "NMMUNICIPIO"));
    bldComplemento->setCaption(screen::text(e, "DSCOMPLENDCOVEN"));
    lblReferencia->setCaption(screen::text(e, "DSREFENDCONSVEN"));
    aplicaTaxa(*this, screen::number(e, "VRTXENTREGA"));
    // The time shown is the current order's, not the chosen district's.
    lblTempoEntrega->setCaption(screen::deliveryTime(screen::text(cdsHistoricoVendas, "QTHORAENTREGA")));
    storeAddressOnOrder();
}

}  // namespace desk
