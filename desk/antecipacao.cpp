// Scheduled-order advance payment and its receipt: the host's payment dialog
// takes the advance, the movements are added to the order's payments and the
// receipt goes to the till's non-fiscal printer.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "host/services.h"
#include "platform/data/utf8.h"
#include "service/exports.h"

namespace desk {

using platform::Variant;

namespace {

// Receipt lines are 38 characters wide; amounts take 7.
constexpr int kColunas = 38;
constexpr int kColunasValor = 7;

}  // namespace

// Runs in a fixed order: the dialog fills cdsMovCaixaEnc, the movements are recorded on the order,
// the payments are refreshed, and only then is the receipt printed. A false answer from
// MensagemMetodo ends the method before anything is recorded or printed.
void TfrmPedido::recebeAdiantamento() {
    host::RecebimentoArgs a;  // every variable fresh: empty, 0 or false
    a.parametrosQor = &cdsParametrosQor;
    // Travels both ways: the last value goes in with the arguments and the one the dialog leaves
    // is stored back before the answer is tested, so it is kept even when the advance is refused.
    a.recebimentoRet = FRecebimentoRet;
    a.venda = &cdsVenda;
    a.vazio4 = &cdsVazio;
    a.movCaixa = &cdsMovCaixaEnc;
    a.vazio6 = &cdsVazio;
    a.vazio7 = &cdsVazio;
    a.cliente = &cdsCliente;
    a.aliqImpFisRev = &cdsAliqImpFisRev;
    a.confTipoRece = &cdsConfTipoRece;
    a.ecfCaixa = &cdsECFCaixa;
    a.tipo20 = "RES";
    // The recording call further down takes both codes from this struct after the dialog has run,
    // not from adqConsumidor a second time.
    a.cdCliente = screen::text(adqConsumidor, "CDCLIENTE");
    a.cdConsumidor = screen::text(adqConsumidor, "CDCONSUMIDOR");
    a.text23 = "A";
    a.nmConsumidor = screen::text(adqConsumidor, "NMCONSUMIDOR");
    a.cdIdConsumid = screen::text(adqConsumidor, "CDIDCONSUMID");
    a.text36 = "N";
    a.vazio46 = &cdsVazio;
    a.vazio47 = &cdsVazio;
    const bool recebido = host::hbq00002().Recebimento(a);
    FRecebimentoRet = a.recebimentoRet;
    const Variant resposta =
        host::MensagemMetodo(Variant(recebido), true, 0, "Recebimento", "Cli_Mvk02000", "", FIdEsquema);
    if (!resposta.asBoolean()) return;

    // The advance is recorded under the sale number of the row cdsHistoricoVendas stands on at
    // this moment.
    const std::string nrVendaRest = screen::text(cdsHistoricoVendas, "NRVENDAREST");
    // An inactive data set is replaced by an empty packet, so setRecebimentoEnc is called in
    // either case.
    const platform::DataPacket movimentos =
        cdsMovCaixaEnc.active() ? cdsMovCaixaEnc.data() : platform::DataPacket();
    host::MensagemMetodo(setRecebimentoEnc(Variant(movimentos), FCdFilial, nrVendaRest, a.cdCliente,
                                           a.cdConsumidor, FCdCaixa),
                         true, 0, "setRecebimentoEnc", "Cli_Ped04700", FLogRecebimento, FIdEsquema);
    PreencheMovCaixa();
    Impr_Compr_Enc();

    // The card terminal's receipt, when the dialog handed one back.
    if (!host::EmptyString(a.text14) && FIdUtilTef == "T")
        host::hbq00001().ImprimeCupomTef(cdsUltTef, 0, Variant(a.text14), 0, FIdImprCupTefRed, "N",
                                         FCdPortImpNf3, 0, 0, "COMPRCRED",
                                         cdsMovCaixa.recordCount(), FIdImprTef);
}

// Builds the receipt as one string and sends nothing to the printer itself. The order number is
// cut from position 4, counting from 0, for at most 10 characters: "ENC_123" prints as "123".
std::string TfrmPedido::comprovanteEnc() {
    std::string texto;
    // Ends each line with a newline, the last one included.
    auto linha = [&texto](const std::string& s) {
        texto += s;
        texto += '\n';
    };
    const std::string tracos = host::Replicate("-", kColunas);
    linha(tracos);
    linha(host::Centraliza("Adiantamento da encomenda", kColunas));
    linha(tracos);
    linha("Filial: " + FNmFilial);
    linha("Caixa: " + FCdCaixa);
    linha("Operador: " + FNmOperador);
    linha(" ");
    // The number without its prefix ("ENC_", "DLV_").
    linha("Nr.: " + platform::utf8::mid(screen::text(cdsHistoricoVendas, "DSCOMANDA"), 4, 10));
    linha("Agendado para: " + screen::text(cdsHistoricoVendas, "DTHRAGENDADA"));
    linha("Cliente: " + screen::text(adqConsumidor, "NMCONSUMIDOR"));
    linha(" ");
    // Without an active data set the receipt still has its heading, order and customer, just no
    // payment lines.
    if (cdsMovCaixaEnc.active()) {
        for (cdsMovCaixaEnc.first(); !cdsMovCaixaEnc.eof(); cdsMovCaixaEnc.next())
            linha(screen::text(cdsMovCaixaEnc, "NMTIPORECE") + " " +
                  host::TamFixoR(screen::currencyText(screen::number(cdsMovCaixaEnc, "VRMOVIVEND")),
                                 kColunasValor));
    }
    linha(tracos);
    return texto;
}

// Printing walks cdsMovCaixaEnc to its end.
void TfrmPedido::Impr_Compr_Enc() {
    host::hbq00002().ImprimePadrao(FCdPortImpNf3, FIdTipoImpNf3, comprovanteEnc());
    // Puts the cursor back on the first movement, so that code reading the current row afterwards
    // does not find it past the last one.
    if (cdsMovCaixaEnc.active()) cdsMovCaixaEnc.first();
}

}  // namespace desk
