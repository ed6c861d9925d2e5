// Delivery address: the order's address record, built from the screen or from the consumer's
// registered address, and the address shown for the order's fulfilment mode.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/mensagem.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;

namespace {

// A text field takes at most its size in characters; a longer value (a
// complement recorded on an older order, say) is cut as the field stores it.
void grava(ClientDataSet& ds, const char* campo, const std::string& valor) {
    platform::Field& f = ds.fieldByName(campo);
    f.setAsString(f.size() > 0 ? platform::utf8::left(valor, static_cast<size_t>(f.size())) : valor);
}

}  // namespace

void TfrmPedido::keepAddressCodes(ClientDataSet* ds) {
    FCdPais = screen::text(ds, "CDPAIS");
    FNmPais = screen::text(ds, "NMPAIS");
    FSgEstado = screen::text(ds, "SGESTADO");
    FCdMunicipio = screen::text(ds, "CDMUNICIPIO");
    FCdBairro = screen::text(ds, "CDBAIRRO");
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
        bldEndereco->setCaption(screen::text(c, "DSENDECONS"));
        bldBairro->setCaption(screen::firstChars(screen::text(c, "NMBAIRRO"), 20));
        bldMunicipio->setCaption(screen::text(c, "NMMUNICIPIO"));
        bldComplemento->setCaption(screen::firstChars(screen::text(c, "DSCOMPLENDECONS"), 26));
        bldCep->setCaption(screen::text(c, "NRCEPCONS"));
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
    // Without an order there is nothing to record the mode and fee on; an
    // order that holds them already needs no write (nor its commit).
    const bool gravados = temPedido && !screen::text(h, "IDRETBALLOJA").empty() &&
                          !screen::text(h, "VRACRCOMANDA").empty() &&
                          screen::text(h, "IDRETBALLOJA") == FIdRetBalLoja &&
                          screen::number(h, "VRACRCOMANDA") == FVrTaxaEntrega;
    if (temPedido && !gravados) {
        h.edit();
        h.fieldByName("IDRETBALLOJA").setAsString(FIdRetBalLoja);
        h.post();
        host::MensagemMetodo(setComandaVen(screen::text(h, "CDFILIAL"), screen::text(h, "CDLOJA"),
                                           screen::text(h, "NRVENDAREST"), screen::text(h, "NRCOMANDA"),
                                           screen::text(h, "IDRETBALLOJA"), FVrTaxaEntrega),
                             true, 0, "setComandaVen", "Cli_Ped04700", " ", FIdEsquema);
    }
    // Nothing more to repaint: every control repaints itself when what it
    // shows changes (repainting the whole window as well doubled the Enter).
}

// The delivery address and address history commands are not built yet.
void TfrmPedido::sbtEndEntregaClick() {}

void TfrmPedido::sbtHistoricoEnderecoClick() {}

}  // namespace desk
