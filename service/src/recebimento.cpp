// Payment lines of an order: payment buttons, reading, replacing and appending
// lines, and the check that the lines still cover the order's value.
#include <cmath>
#include <exception>
#include <string>

#include "door_checks.h"
#include "host/consiste.h"
#include "host/mensagem.h"
#include "shared_writes.h"
#include "service/exports.h"
#include "service/statements.h"

namespace service::writes {

namespace {
// These two texts serve more than this file's payment functions: setCancelaPedido also runs
// acmCancMovCaixaDlv. That delete takes the order's lines of every type, including the change
// lines marked S.
const service::StatementTexts linhas{
    {"acmCancMovCaixaDlv",
     "DELETE FROM MOVCAIXADLV WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmCriaMovCaixaDlv",
     "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, CDCLIENTE, CDCONSUMIDOR,"
     " IDTIPOMOVIVEDLV, VRMOVIVENDDLV, CDTIPORECE, NRCARTBANCODLV, CDCAIXA)"
     " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_NRSEQMOVDLV, :P_CDCLIENTE, :P_CDCONSUMIDOR,"
     " :P_IDTIPOMOVIVEDLV, :P_VRMOVIVENDDLV, :P_CDTIPORECE, :P_NRCARTBANCODLV, :P_CDCAIXA)"},
};
}  // namespace

// Replaces the order's payment lines with the rows of the buffer. It opens no transaction, so the
// caller must hold one; otherwise a failing insert could leave the old lines gone and the new ones
// incomplete.
void writePaymentLines(ClientDataSet& linhas, const std::string& filial, const std::string& pedido,
                       const std::string& cliente, const std::string& consumidor,
                       const std::string& caixa) {
    // Comes before the delete, so an order that fails this check keeps its lines.
    requireOrder(filial, pedido);
    // The old lines must go first because numbering restarts at 1 and the new lines would reuse
    // their sequence numbers.
    service::run(service::instance().acmCancMovCaixaDlv, orderKey(filial, pedido));
    // A closed or empty buffer is accepted and leaves the order with no payment lines.
    if (!linhas.active() || linhas.isEmpty()) return;
    int64_t numero = 1;
    // The number follows the row's position in the buffer, not any number it carried before: the
    // twelfth row becomes "0000000012".
    for (linhas.first(); !linhas.eof(); linhas.next(), ++numero) {
        service::run(service::instance().acmCriaMovCaixaDlv,
                     {Parameter::text("P_CDFILIAL", filial),
                      Parameter::text("P_NRVENDAREST", pedido),
                      Parameter::text("P_NRSEQMOVDLV", zeroPadded(numero, 10)),
                      Parameter::text("P_CDCLIENTE", cliente),
                      Parameter::text("P_CDCONSUMIDOR", consumidor),
                      Parameter::text("P_IDTIPOMOVIVEDLV", fieldText(linhas, "IDTIPOMOVIVEDLV")),
                      Parameter::number("P_VRMOVIVENDDLV", linhas.fieldByName("VRMOVIVENDDLV").asFloat()),
                      Parameter::text("P_CDTIPORECE", fieldText(linhas, "CDTIPORECE")),
                      Parameter::text("P_NRCARTBANCODLV", fieldText(linhas, "NRCARTBANCODLV")),
                      Parameter::text("P_CDCAIXA", caixa)});
    }
}

}  // namespace service::writes

namespace {

using namespace service::writes;

// Starts from the buttons of one screen and joins the payment type each one points to, so a button
// whose identifier matches no payment type does not appear. Rows are kept when IDMOSTRARECE is N
// or the button type is 5.
const char* const kTipoRece =
    "SELECT B.CDFILIAL, B.NRCONFTELA, B.IDTPBUTTON, B.NRBUTTON, B.NRPGCONFTELA, B.IDTPBUTONAUX,"
    " B.NRBUTTONAUX, B.NRPGCONFTAUX, B.CDIDENTBUTON, B.DSBUTTON, B.NRCOLORTEXT, B.NRCOLORBACK,"
    " B.DSMESSAGEBUT, B.DSIMAGEMBUT, T.CDTIPORECE, T.NMTIPORECE, T.VRTAXAADMI, T.VRMINCARTAO,"
    " T.CDTIPOTROCO, T.IDEMIVALE, T.IDVALE, T.NRORDTROCO, T.IDDEBCLIE, T.CDFPIMPFIS, T.IDTIPORECE,"
    " T.CDTPINDICE, T.IDPERVALOR, T.CDINDICE,"
    " COALESCE(RTRIM(T.DSIMPFISCAL), T.NMTIPORECE) AS DSIMPFISCAL,"
    " T.CDADMINCART, T.CDBANCARTCR, T.IDMOSTRARECE, T.IDDESABTEF, B.NRFONTETEXT, T.IDSANGRIAAUTO"
    " FROM ITMENUCONFTE B JOIN TIPORECE T ON T.CDTIPORECE = B.CDIDENTBUTON"
    " WHERE B.CDFILIAL = :P_CDFILIAL AND B.NRCONFTELA = :P_NRCONFTELA"
    " AND (T.IDMOSTRARECE = 'N' OR B.IDTPBUTTON = '5')";

// adqTotalVenda and adqTotalPagto both name their sum VRTOTAL because somaDe reads that column.
// The cut is made per item: 1.5 x 3.33 is 4.995 and counts as 4.99, and only then are the item's
// discount taken off and its surcharge added. Items with status 6 are left out. Lines of type S
// are excluded from the paid total, since acmAlteraTroco stores the change in them.
const service::StatementTexts textos{
    {"adqBuscaPagamento",
     "SELECT M.*, ' ' AS NRSEQUMOVI, T.CDTIPOTROCO, T.IDTIPORECE, T.NMTIPORECE"
     " FROM MOVCAIXADLV M JOIN TIPORECE T ON T.CDTIPORECE = M.CDTIPORECE"
     " WHERE M.CDFILIAL = :P_CDFILIAL AND M.NRVENDAREST = :P_NRVENDAREST"},
    // Each item's quantity x price is cut (not rounded) to cents. SQLite has
    // no decimal type: the product is scaled to cents and rounded to six
    // places before the cut, so a binary 28.999999999999996 still counts as 29.
    {"adqTotalVenda", "assTotalVenda",
     "SELECT SUM(CAST(ROUND(I.QTPRODCOMVEN * I.VRPRECCOMVEN * 100, 6) AS INTEGER) / 100.0"
     " - COALESCE(I.VRDESCCOMVEN, 0) + COALESCE(I.VRACRCOMVEN, 0)) AS VRTOTAL"
     " FROM ITCOMANDAVEN I"
     " WHERE I.CDFILIAL = :P_CDFILIAL AND I.NRVENDAREST = :P_NRVENDAREST AND I.IDSTPRCOMVEN <> '6'",
     "SELECT SUM(TRUNC(CAST(I.QTPRODCOMVEN * I.VRPRECCOMVEN AS NUMERIC), 2)"
     " - COALESCE(I.VRDESCCOMVEN, 0) + COALESCE(I.VRACRCOMVEN, 0)) AS VRTOTAL"
     " FROM ITCOMANDAVEN I"
     " WHERE I.CDFILIAL = :P_CDFILIAL AND I.NRVENDAREST = :P_NRVENDAREST AND I.IDSTPRCOMVEN <> "
     "'6'"},
    {"adqTotalPagto",
     "SELECT SUM(VRMOVIVENDDLV) AS VRTOTAL FROM MOVCAIXADLV"
     " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND IDTIPOMOVIVEDLV <> 'S'"},
    {"acmAlteraTroco",
     "UPDATE MOVCAIXADLV SET VRMOVIVENDDLV = :P_VRMOVIVENDDLV"
     " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND IDTIPOMOVIVEDLV = 'S'"},
    // Only trailing blanks are removed and only a missing fiscal description
    // falls back to the type's name, on both engines.
    {"adqTipoRece", "assTipoRece", kTipoRece, kTipoRece},
    {"adqMaxMovCaixaDlv",
     "SELECT MAX(NRSEQMOVDLV) AS NRSEQMOVDLV FROM MOVCAIXADLV"
     " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmCriaMovCaixaEnc",
     "INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV, VRMOVIVENDDLV,"
     " CDTIPORECE, CDCLIENTE, CDCONSUMIDOR, NRCARTBANCODLV, CDNSUTEFDLV, NRAUTORIZATEFDLV, CDCAIXA)"
     " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_NRSEQMOVDLV, :P_IDTIPOMOVIVEDLV, :P_VRMOVIVENDDLV,"
     " :P_CDTIPORECE, :P_CDCLIENTE, :P_CDCONSUMIDOR, :P_NRCARTBANCODLV, :P_CDNSUTEFDLV,"
     " :P_NRAUTORIZATEFDLV, :P_CDCAIXA)"},
};

// Runs either of the two total queries for one order. The query passed in must take just the
// branch and order parameters and return a VRTOTAL column.
double somaDe(Query& q, const std::string& filial, const std::string& pedido) {
    service::run(q, orderKey(filial, pedido));
    return q.isEmpty() ? 0.0 : q.fieldByName("VRTOTAL").asFloat();
}

}  // namespace

// Returns the order's lines as a packet, change lines included, with the payment type's name and
// change settings joined in. A refusal comes back as text instead of a packet.
Variant getRecebimentoPedido(const std::string& cdFilial, const std::string& nrVendaRest) {
    if (const auto recusa = service::door::getRecebimentoPedido(cdFilial, nrVendaRest))
        return Variant(*recusa);
    return service::packetOf(&TrdmVendas::adqBuscaPagamento, orderKey(cdFilial, nrVendaRest));
}

// Compares the order's value with what was paid and settles the change. With items of 50.00, a fee
// of 5.00 and a discount of 2.00 the order is worth 53.00; payments of 60.00 give true and a
// change of 7.00. Payments of 50.00 give false and the payment lines are deleted.
bool VendaOk_ComRecebimento(const std::string& cdFilial, const std::string& nrVendaRest,
                            double vrTaxaEntrega, double vrDesconto) {
    if (const auto recusa = service::door::VendaOk_ComRecebimento(cdFilial, nrVendaRest,
                                                                  vrTaxaEntrega, vrDesconto)) {
        // The function returns a plain bool, so the reason for a refusal can reach the user only
        // through a message.
        host::Mensagem(*recusa, "", "N", "N", 3, "", "", 0, nullptr);
        return false;
    }
    try {
        const double itens = somaDe(service::instance().adqTotalVenda, cdFilial, nrVendaRest);
        // Fee and discount come from the caller and are not read from the order, so they must be
        // the values that apply to it now. The sum is cut to cents, as is the paid total, so the
        // two are compared on the same footing.
        const double totalVenda = host::Trunc2(itens + vrTaxaEntrega - vrDesconto);
        const double totalPago =
            host::Trunc2(somaDe(service::instance().adqTotalPagto, cdFilial, nrVendaRest));
        // Equal totals are enough; only a shortfall enters here. It removes the order's recorded
        // payments, so after this false the payment has to be entered again, whereas the false of
        // a refusal comes before any delete.
        if (totalVenda > totalPago) {
            service::run(service::instance().acmCancMovCaixaDlv, orderKey(cdFilial, nrVendaRest));
            return false;
        }
        // Both totals hold whole cents; rounding keeps the change exact.
        const double troco = std::round((totalPago - totalVenda) * 100.0) / 100.0;
        // Updates lines of type S that already exist and inserts none. An exact payment writes 0,
        // which clears a change amount left from an earlier calculation.
        service::run(service::instance().acmAlteraTroco,
                     {Parameter::number("P_VRMOVIVENDDLV", troco),
                      Parameter::text("P_CDFILIAL", cdFilial),
                      Parameter::text("P_NRVENDAREST", nrVendaRest)});
        return true;
    } catch (const std::exception& e) {
        // Database failures end as a message and false, so callers need no handler of their own
        // but cannot tell from the result alone why it was false.
        host::Mensagem(service::failureText(e), "", "N", "N", 3, "", "", 0, nullptr);
        return false;
    }
}

// Lists the payment buttons of one screen of a branch. The screen comes first in the arguments and
// the branch second, the reverse of the other functions here; both are texts, so swapping them
// would still compile.
Variant getTipoRece(const std::string& nrConfTela, const std::string& cdFilial) {
    if (const auto recusa = service::door::getTipoRece(nrConfTela, cdFilial))
        return Variant(*recusa);
    return service::packetOf(&TrdmVendas::adqTipoRece, {Parameter::text("P_NRCONFTELA", nrConfTela),
                                                        Parameter::text("P_CDFILIAL", cdFilial)});
}

// Replaces the order's payments with the packet's rows. The packet must use the column names of
// MOVCAIXADLV, such as VRMOVIVENDDLV, unlike the one setRecebimentoEnc takes.
Variant setRecebimento(const Variant& pagamentos, const std::string& cdFilial,
                       const std::string& nrVendaRest, const std::string& cdCliente,
                       const std::string& cdConsumidor) {
    if (const auto recusa = service::door::setRecebimento(pagamentos, cdFilial, nrVendaRest,
                                                          cdCliente, cdConsumidor))
        return Variant(*recusa);
    return service::guarded([&] {
        // Opened before the delete and the inserts that follow, so that they are committed
        // together.
        Transaction tx(connection());
        ClientDataSet& linhas = service::instance().cdsMovCaixa;
        loadBuffer(linhas, pagamentos);
        // The cash register is passed as empty text because this function receives none.
        writePaymentLines(linhas, cdFilial, nrVendaRest, cdCliente, cdConsumidor, "");
        tx.commit();
        return Variant();
    });
}

// Appends to the order's payments instead of replacing them, and also records the NSU and
// authorization fields. Its packet uses different field names, such as VRMOVIVEND and NRCARTBANCO,
// so it cannot be swapped with the packet of setRecebimento.
Variant setRecebimentoEnc(const Variant& pagamentos, const std::string& cdFilial,
                          const std::string& nrVendaRest, const std::string& cdCliente,
                          const std::string& cdConsumidor, const std::string& cdCaixa) {
    if (const auto recusa = service::door::setRecebimentoEnc(pagamentos, cdFilial, nrVendaRest,
                                                             cdCliente, cdConsumidor, cdCaixa))
        return Variant(*recusa);
    return service::guarded([&] {
        Transaction tx(connection());
        // Called directly because this function does not pass through writePaymentLines, which
        // makes the same check for the others.
        requireOrder(cdFilial, nrVendaRest);
        ClientDataSet& linhas = service::instance().cdsMovCaixa;
        loadBuffer(linhas, pagamentos);

        // MAX works on a text column here because the numbers are padded to ten digits:
        // "0000000010" sorts after "0000000009", while an unpadded "10" would sort before "9".
        Query& q = service::run(service::instance().adqMaxMovCaixaDlv, orderKey(cdFilial, nrVendaRest));
        const std::string maior =
            q.isEmpty() ? std::string() : q.fieldByName("NRSEQMOVDLV").asString();
        // Continues after the highest recorded number: "0000000003" gives 4 for the first new
        // line. An order with no lines yields an empty text and starts at 1.
        int64_t numero = maior.empty() ? 1 : Variant(maior).asInteger() + 1;

        // A closed buffer is skipped, because walking it would fail; the call then adds nothing
        // and still succeeds.
        if (linhas.active()) {
            // The number advances together with the row, so appended lines stay consecutive: after
            // 3 recorded lines, two new rows become 4 and 5.
            for (linhas.first(); !linhas.eof(); linhas.next(), ++numero) {
                service::run(
                    service::instance().acmCriaMovCaixaEnc,
                    {Parameter::text("P_CDFILIAL", cdFilial),
                     Parameter::text("P_NRVENDAREST", nrVendaRest),
                     Parameter::text("P_NRSEQMOVDLV", zeroPadded(numero, 10)),
                     Parameter::text("P_IDTIPOMOVIVEDLV", fieldText(linhas, "IDTIPOMOVIVE")),
                     Parameter::number("P_VRMOVIVENDDLV", linhas.fieldByName("VRMOVIVEND").asFloat()),
                     Parameter::text("P_CDTIPORECE", fieldText(linhas, "CDTIPORECE")),
                     Parameter::text("P_CDCLIENTE", cdCliente),
                     Parameter::text("P_CDCONSUMIDOR", cdConsumidor),
                     Parameter::text("P_NRCARTBANCODLV", fieldText(linhas, "NRCARTBANCO")),
                     Parameter::text("P_CDNSUTEFDLV", fieldText(linhas, "CDNSUHOSTTEF")),
                     Parameter::text("P_NRAUTORIZATEFDLV", fieldText(linhas, "NRAUTORIZATEF")),
                     Parameter::text("P_CDCAIXA", cdCaixa)});
            }
        }
        // Reached only after the last row was inserted, so a failure on the second of three rows
        // does not leave the first one committed.
        tx.commit();
        return Variant();
    });
}
