// Payment: the payment list of the current order and its change, and the
// payment command (the order payment; in scheduled-order mode the advance).
#include <algorithm>

#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/format.h"
#include "service/exports.h"

namespace desk {

using platform::ClientDataSet;
using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;

namespace {

// Goes with each service result to MensagemMetodo, beside the method's name and its log text.
constexpr const char* kUnidade = "Cli_Ped04700";

// Fixes the arguments the payment messages share; callers choose only the text and the kind.
void aviso(const std::string& texto, int tipo) {
    host::Mensagem(texto, {}, "N", "N", tipo, {}, "002", 0, nullptr);
}

// The change of the payment rows: the amount of the "S" row, 0 without one.
void mostraTroco(TfrmPedido& t) {
    // The locate leaves the data set on the "S" row, which is the row the amount below is read
    // from. A caller that goes on to walk the rows has to start again with first().
    const bool temTroco =
        t.cdsRecebimento.locate("IDTIPOMOVIVEDLV", Variant("S"), {.caseInsensitive = true});
    t.lblMensagemTroco->setCaption(
        screen::currencyText(temTroco ? screen::number(t.cdsRecebimento, "VRMOVIVENDDLV") : 0.0));
}

// The payment forms by code, then name: the order the screen offers them in.
DataPacket porCodigoENome(const DataPacket& pacote) {
    // A packet without the code column comes back in its own order. A missing name column only
    // makes the names compare equal, and the stable sort then keeps equal codes as they arrived.
    const int codigo = pacote.fieldIndex("CDTIPORECE");
    const int nome = pacote.fieldIndex("NMTIPORECE");
    if (codigo < 0) return pacote;
    std::vector<platform::Row> linhas = pacote.rows();
    auto texto = [](const platform::Row& r, int i) {
        return i < 0 || r[static_cast<size_t>(i)].isEmpty() ? std::string()
                                                              : r[static_cast<size_t>(i)].asString();
    };
    // Codes compare as text, so "10" comes before "9", while "02" comes before "10".
    std::stable_sort(linhas.begin(), linhas.end(), [&](const platform::Row& a, const platform::Row& b) {
        const std::string ca = texto(a, codigo), cb = texto(b, codigo);
        return ca != cb ? ca < cb : texto(a, nome) < texto(b, nome);
    });
    return DataPacket(pacote.fields(), std::move(linhas));
}

// The payment-form list for the payment screen, highest code first: each form
// is inserted before the one inserted before it.
void preencheRecebimentos(TfrmPedido& t) {
    // The list is created on first use and emptied later, so a second payment does not offer the
    // forms twice.
    if (!t.recebimentos.active())
        t.recebimentos.createDataSet();
    else
        t.recebimentos.emptyDataSet();
    ClientDataSet& tipos = t.cdsTipoRece;
    for (tipos.first(); !tipos.eof(); tipos.next()) {
        // A form without a code is left out of the list.
        if (screen::text(tipos, "CDTIPORECE").empty()) continue;
        // With forms sorted as 01, 02, 03, the finished list reads 03, 02, 01.
        t.recebimentos.insert();
        for (const char* campo : {"CDTIPORECE", "NMTIPORECE", "CDTIPOTROCO", "IDTIPORECE"})
            t.recebimentos.fieldByName(campo).setValue(tipos.fieldByName(campo).value());
        t.recebimentos.post();
    }
}

}  // namespace

// Reloads the payments of the current history order from the service into cdsRecebimento, then
// splits them: the "S" row gives the change label and the "E" rows become the list in cdsMovCaixa.
// Rows already in either data set are replaced.
void TfrmPedido::PreencheMovCaixa() {
    const std::string nrVendaRest = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    const Variant pacote =
        host::MensagemMetodo(getRecebimentoPedido(FCdFilial, nrVendaRest), true, 0,
                             "getRecebimentoPedido", kUnidade, FCdFilial + "-" + nrVendaRest,
                             FIdEsquema);
    cdsRecebimento.setData(pacote.asPacket());
    if (!cdsMovCaixa.active()) cdsMovCaixa.createDataSet();  // declared by the frame
    // The amount's display format is "0.00"; the hook stays with the field.
    platform::Field& valor = cdsMovCaixa.fieldByName("VRMOVIVENDDLV");
    // Set only once, because the hook outlives emptyDataSet. A null amount shows as blank, not as
    // "0.00".
    if (!valor.onGetText)
        valor.onGetText = [](const platform::Field& f, bool) {
            return f.isNull() ? std::string() : platform::FormatFloat("0.00", f.asFloat());
        };
    // An order without payments shows a prompt where the change would be, and an empty list.
    if (cdsRecebimento.isEmpty()) {
        cdsMovCaixa.emptyDataSet();
        lblMensagemTroco->setCaption(msgPadrao.Msg("Informar"));
        return;
    }
    mostraTroco(*this);

    cdsMovCaixa.emptyDataSet();
    const std::string cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
    const std::string cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
    for (cdsRecebimento.first(); !cdsRecebimento.eof(); cdsRecebimento.next()) {
        if (screen::text(cdsRecebimento, "IDTIPOMOVIVEDLV") != "E") continue;
        // Each row goes in before the previous one, so the list runs opposite to cdsRecebimento.
        cdsMovCaixa.insert();
        cdsMovCaixa.fieldByName("CDFILIAL").setAsString(FCdFilial);
        cdsMovCaixa.fieldByName("NRVENDAREST").setAsString({});
        cdsMovCaixa.fieldByName("NRSEQUMOVI").setAsString({});
        for (const char* campo : {"IDTIPOMOVIVEDLV", "VRMOVIVENDDLV", "NMTIPORECE", "CDTIPORECE"})
            cdsMovCaixa.fieldByName(campo).setValue(cdsRecebimento.fieldByName(campo).value());
        cdsMovCaixa.fieldByName("CDCLIENTE").setAsString(cdCliente);
        cdsMovCaixa.fieldByName("CDCONSUMIDOR").setAsString(cdConsumidor);
        cdsMovCaixa.fieldByName("NRCARTBANCODLV").setAsString({});
        cdsMovCaixa.post();
    }
}

// Checks run from items to status, consumer and value, and the first that fails shows its message
// and ends the command. The payment screen then fills cdsRecebimento, setRecebimento records it,
// and PreencheMovCaixa reads the result back.
void TfrmPedido::dxfRecebimentoClick() {
    ClientDataSet& h = cdsHistoricoVendas;
    if (!screen::hasRow(&cdsHistItemVendas)) {
        aviso(msgPadrao.Msg("SEM_RECEBIMENTO"), 3);
        return;
    }
    // These are the statuses ControleBotoes treats as open. Without a current order the text is
    // empty and is refused here too.
    const std::string status = screen::text(h, "IDSTCOMANDA");
    if (status != "1" && status != "2" && status != "3") {
        aviso(msgPadrao.Msg("PEDIDO_CONCL"), 0);
        return;
    }
    if (host::EmptyString(bldNmCons->caption())) {
        aviso(msgPadrao.Msg("CONSUMIDOR_INF"), 2);
        return;
    }
    // A missing or blank value reads as 0 and stops here.
    const double valor = screen::number(h, "VALOR");
    if (valor <= 0) {
        aviso(msgPadrao.Msg("SEM_RECEBIMENTO"), 3);
        return;
    }
    // Scheduled orders leave here, after passing the same checks as the others.
    if (FIdTipoPedido == "E") {
        recebeAdiantamento();
        return;
    }

    // The order payment.
    if (cdsRecebimento.active()) cdsRecebimento.emptyDataSet();
    const Variant tipos =
        host::MensagemMetodo(getTipoRece(FNrConfTela, FCdFilial), true, 0, "getTipoRece", kUnidade,
                             FNrConfTela + "-" + FCdFilial + "-", FIdEsquema);
    cdsTipoRece.setData(porCodigoENome(tipos.asPacket()));
    preencheRecebimentos(*this);

    // With both conditions met, a value of 5.00 against a fee of 8.00 is refused before the
    // payment screen opens; 8.00 against 8.00 passes.
    if (FUtilizaImpFis && FIdTratTaxaEntr != "P" && valor < FVrTaxaEntrega) {
        aviso(msgPadrao.Msg("VALORENTREGA"), 3);
        return;
    }

    FRetornoTela = Variant::array(10);
    // The amount to pay adds the fee and takes off the discount: 50.00 + 8.00 - 5.00 gives 53.00.
    const VariantArray params{Variant(recebimentos.data()),
                              Variant(valor + FVrTaxaEntrega - FVrDesconto), Variant(std::string()),
                              Variant(false)};
    Variant pagamento;
    host::hbq00004().CriaTelaPed04702(params, 3, FRetornoTela, pagamento);
    // A screen that hands back no packet paid nothing.
    if (pagamento.isPacket())
        cdsRecebimento.setData(pagamento.asPacket());
    else if (cdsRecebimento.active())
        cdsRecebimento.emptyDataSet();
    else
        cdsRecebimento.createDataSet();

    // Covers both a screen that returned no packet and one that returned a packet without rows.
    if (cdsRecebimento.isEmpty()) {
        // Nothing recorded: the list and the change show what the order has.
        PreencheMovCaixa();
        return;
    }
    mostraTroco(*this);

    const std::string nrVendaRest = screen::text(h, "NRVENDAREST");
    const std::string cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
    const std::string cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
    // The log text carries the packet's name in place of its contents.
    FLogRecebimento = "cdsRecebimento.data-" + FCdFilial + "-" + nrVendaRest + "-" + cdCliente +
                      "-" + cdConsumidor;
    // If this call raises, the access log and the reload below are skipped.
    host::MensagemMetodo(setRecebimento(Variant(cdsRecebimento.data()), FCdFilial, nrVendaRest,
                                        cdCliente, cdConsumidor),
                         true, 0, "setRecebimento", kUnidade, FLogRecebimento, FIdEsquema);

    // Payments shown before: this replaced them, which the access log keeps.
    if (cdsMovCaixa.active() && !cdsMovCaixa.isEmpty()) {
        const std::string operacao = msgPadrao.Msg("ALT_REC");
        host::hbq00002().LogControleAcess(FCdFilial, FCdCaixa, "ALT_REC", FCdOperador, FNmOperador,
                                          FRecebimentoRet, operacao,
                                          operacao + " do pedido: " + FDsComandaParam, FNrVendaRest,
                                          FNrComandaParam, FDsComandaParam, 0, 0, 0);
    }
    // Shows the payments as the service now returns them, not as the payment screen handed them
    // over.
    PreencheMovCaixa();
}

}  // namespace desk
