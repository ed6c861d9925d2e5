// The order's address record, built from the screen or from the consumer's
// registered address, and the address shown for the order's fulfilment mode.
#include "desk/campos.h"
#include "desk/leitura_tela.h"
#include "desk/tfrmpedido.h"
#include "host/mensagem.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;

namespace {

// Both branches of PreencheEndereco write these same twelve fields. A new field needs an entry
// here and a grava line in each branch, or one source would leave it unfilled.
constexpr const char* kCamposEndePedido =
    "DSENDECONS:s50,NMPAIS:s30,NMBAIRRO:s50,NMMUNICIPIO:s30,CDPAIS:s4,SGESTADO:s2,"
    "CDMUNICIPIO:s4,CDBAIRRO:s10,DSCOMPLENDECONS:s100,NRCEPCONSCOMAND:s15,DSREFENDECONS:s2000,"
    "NRENDECONS:s10";

// A text field takes at most its size in characters; a longer value (a
// complement recorded on an older order, say) is cut as the field stores it.
void grava(ClientDataSet& ds, const char* campo, const std::string& valor) {
    platform::Field& f = ds.fieldByName(campo);
    // A size of 0 sets no limit and the value passes whole. With size 10, a value of twelve
    // characters keeps its first ten.
    f.setAsString(f.size() > 0 ? platform::utf8::left(valor, static_cast<size_t>(f.size())) : valor);
}

}  // namespace

// Leaves exactly one posted row in cdsEndePedido, replacing whatever it held. With daTela the
// values come from the captions and the F members that cdsHistoricoVendasAfterScroll fills;
// otherwise they come from the consumer's record.
void TfrmPedido::PreencheEndereco(bool daTela) {
    if (!cdsEndePedido.active()) {
        // The fields are declared only while there are no definitions, so reopening a closed set
        // does not declare them twice.
        if (cdsEndePedido.fieldDefs().empty())
            declaraCampos(cdsEndePedido, "cdsEndePedido", kCamposEndePedido);
        cdsEndePedido.createDataSet();
    } else {
        cdsEndePedido.emptyDataSet();
    }
    ClientDataSet* c = adqConsumidor;
    cdsEndePedido.append();
    if (daTela) {
        // The country, state, municipality and district codes have no caption to be read from, so
        // the form carries them in members.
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
        grava(cdsEndePedido, "CDPAIS", tela::texto(c, "CDPAIS"));
        grava(cdsEndePedido, "NMPAIS", tela::texto(c, "NMPAIS"));
        grava(cdsEndePedido, "SGESTADO", tela::texto(c, "SGESTADO"));
        grava(cdsEndePedido, "CDMUNICIPIO", tela::texto(c, "CDMUNICIPIO"));
        grava(cdsEndePedido, "CDBAIRRO", tela::texto(c, "CDBAIRRO"));
        // The consumer's record names this field NRCEPCONS and the reference DSREFERENDECONS; the
        // targets keep the names declared above.
        grava(cdsEndePedido, "NRCEPCONSCOMAND", tela::texto(c, "NRCEPCONS"));
        grava(cdsEndePedido, "NMBAIRRO", tela::texto(c, "NMBAIRRO"));
        grava(cdsEndePedido, "DSENDECONS", tela::texto(c, "DSENDECONS"));
        grava(cdsEndePedido, "NMMUNICIPIO", tela::texto(c, "NMMUNICIPIO"));
        grava(cdsEndePedido, "DSCOMPLENDECONS", tela::texto(c, "DSCOMPLENDECONS"));
        grava(cdsEndePedido, "DSREFENDECONS", tela::texto(c, "DSREFERENDECONS"));
        grava(cdsEndePedido, "NRENDECONS", tela::texto(c, "NRENDECONS"));
    }
    cdsEndePedido.post();
}

// Picks the address to show in a fixed order: modes S and C take cdsEndeFili, then the consumer's
// address serves when there is no order, and the order's own address comes last. It also runs at
// each row change of the history, so FIdRetBalLoja and FVrTaxaEntrega must already hold the
// current order's values.
void TfrmPedido::AlteraEndereco() {
    ClientDataSet& h = cdsHistoricoVendas;
    ClientDataSet* c = adqConsumidor;
    // Decides two things: which address applies outside modes S and C, and whether anything is
    // recorded below. In mode S without an order the address changes but nothing is sent.
    const bool temPedido = tela::temLinha(&h);
    if (FIdRetBalLoja == "S" || FIdRetBalLoja == "C") {
        bldEndereco->setCaption(tela::texto(cdsEndeFili, "DSENDEFILI"));
        bldBairro->setCaption(tela::primeiros(tela::texto(cdsEndeFili, "NMBAIRFILI"), 20));
        bldMunicipio->setCaption(tela::texto(cdsEndeFili, "NMMUNICIPIO"));
        bldComplemento->setCaption({});
        bldCep->setCaption(tela::texto(cdsEndeFili, "NRCEPFILI"));
    } else if (!temPedido) {
        bldEndereco->setCaption(tela::texto(c, "DSENDECONS"));
        bldBairro->setCaption(tela::primeiros(tela::texto(c, "NMBAIRRO"), 20));
        bldMunicipio->setCaption(tela::texto(c, "NMMUNICIPIO"));
        bldComplemento->setCaption(tela::primeiros(tela::texto(c, "DSCOMPLENDECONS"), 26));
        bldCep->setCaption(tela::texto(c, "NRCEPCONS"));
    } else {
        bldEndereco->setCaption(tela::texto(h, "DSENDECONSCOMAN"));
        bldBairro->setCaption(tela::texto(h, "NMBAIRRO"));
        bldMunicipio->setCaption(tela::texto(h, "NMMUNICIPIO"));
        const std::string complemento = tela::texto(h, "DSCOMPLENDCOCOM");
        // Only a DLV_IFO order shows its own complement, and only when it has one. A DLV_SIT order
        // shows the first 26 characters of the consumer's, even if it carries a complement itself.
        bldComplemento->setCaption(tela::texto(h, "IDORGCMDVENDA") == "DLV_IFO" && !complemento.empty()
                                       ? complemento
                                       : tela::primeiros(tela::texto(c, "DSCOMPLENDECONS"), 26));
        bldCep->setCaption(tela::texto(h, "NRCEPCONSCOMAND"));
    }
    // Without an order there is nothing to record the mode and fee on.
    if (temPedido) {
        // The mode is posted to the local row first, because the call below reads IDRETBALLOJA
        // back from that row. The fee goes straight from FVrTaxaEntrega and is not written to the
        // row here.
        h.edit();
        h.fieldByName("IDRETBALLOJA").setAsString(FIdRetBalLoja);
        h.post();
        host::MensagemMetodo(setComandaVen(tela::texto(h, "CDFILIAL"), tela::texto(h, "CDLOJA"),
                                           tela::texto(h, "NRVENDAREST"), tela::texto(h, "NRCOMANDA"),
                                           tela::texto(h, "IDRETBALLOJA"), FVrTaxaEntrega),
                             true, 0, "setComandaVen", "Cli_Ped04700", " ", FIdEsquema);
    }
    update();
}

}  // namespace desk
