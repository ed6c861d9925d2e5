// Changes to a recorded order: address, status, dates, mode and fee, origin,
// description, item origin, payment lines, and cancelling the whole order.
#include <exception>
#include <string>

#include "gravapedido_comum.h"
#include "platform/data/format.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::escrita;

// Changes or deletes the rows of an order already recorded, each function binding its key values
// to a prepared statement. Some functions guard their work with a TransacaoDireta, others use the
// data module's StartTrans, CommitTrans and RollbackTrans, and the single-statement
// setAlteraOrigemPed and setAlteraNumPed open no transaction. A standard exception comes back as
// its text. Success differs by function: an empty Variant, an empty text or a boolean, so a caller
// must know which one it called.
const char* const kChave =
    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND NRCOMANDA = :P_NRCOMANDA";

// A std::string copy lets the key be joined to the literals below with +. It must stay above
// textos, because objects of one source file are initialized in the order they are defined.
const std::string chave(kChave);

// Statements that end in chave address one tab by branch, order and tab number. Others also match
// CDLOJA, so their callers must pass the store as well. The cancelling deletes leave out the tab
// number and therefore reach all tabs and items of the order.
const service::StatementTexts textos{
    {"acmUpdEndEntr",
     "UPDATE COMANDAVEN SET CDPAIS = :P_CDPAIS, SGESTADO = :P_SGESTADO,"
     " CDMUNICIPIO = :P_CDMUNICIPIO, NRCEPCONSCOMAND = :P_NRCEPCONSCOMAND, CDBAIRRO = :P_CDBAIRRO,"
     " DSENDECONSCOMAN = :P_DSENDECONSCOMAN, DSCOMPLENDCOCOM = :P_DSCOMPLENDCOCOM,"
     " DSREFENDCONSCOM = :P_DSREFENDCONSCOM, NRENDECONSCOMAN = :P_NRENDECONSCOMAN" +
         chave},
    {"adqVerificaStatus2",
     "SELECT IDSTPRCOMVEN FROM ITCOMANDAVEN" + chave + " AND IDSTPRCOMVEN IN ('2', '3')"},
    {"adqVerificaStatus",
     "SELECT IDSTPRCOMVEN FROM ITCOMANDAVEN" + chave + " AND IDSTPRCOMVEN NOT IN ('3', '6')"},
    {"acmUpdComandaAux", "UPDATE COMANDAVEN SET IDSTCOMANDA = :P_IDSTCOMANDA" + chave},
    // The screen sends dd/mm/yyyy (delivery date) or dd/mm/yyyy hh:nn:ss
    // (scheduled time). The text is read here by the regional rules and bound
    // as a date-time, so both engines store the same moment.
    {"acmUpdDataEntrega", "assUpdDataEntrega",
     "UPDATE COMANDAVEN SET DTENTREGA = :P_DTENTREGA" + chave,
     "UPDATE COMANDAVEN SET DTENTREGA = CAST(:P_DTENTREGA AS TIMESTAMP)" + chave},
    {"acmUpdDataHoraEntrega", "assUpdDataHoraEntrega",
     "UPDATE COMANDAVEN SET DTHRAGENDADA = :P_DTHRAGENDADA" + chave,
     "UPDATE COMANDAVEN SET DTHRAGENDADA = CAST(:P_DTHRAGENDADA AS TIMESTAMP)" + chave},
    {"acmUpdComandaVen",
     "UPDATE COMANDAVEN SET IDRETBALLOJA = :P_IDRETBALLOJA, VRACRCOMANDA = :P_VRACRCOMANDA"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND NRCOMANDA = :P_NRCOMANDA"
     " AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmUpdOrigemPed",
     "UPDATE COMANDAVEN SET IDORGCMDVENDA = :P_IDORGCMDVENDA"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND NRVENDAREST = :P_NRVENDAREST"
     " AND NRCOMANDA = :P_NRCOMANDA"},
    {"acmUpdNumPed",
     "UPDATE COMANDAVEN SET DSCOMANDA = :P_DSCOMANDA"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND NRVENDAREST = :P_NRVENDAREST"
     " AND NRCOMANDA = :P_NRCOMANDA"},
    {"adqValPedExiste",
     "SELECT DSCOMANDA FROM COMANDAVEN"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND DSCOMANDA = :P_DSCOMANDA"
     " AND IDSTCOMANDA <> 'X'"},
    {"acmUpdItComandaVen",
     "UPDATE ITCOMANDAVEN SET IDORIGEMVENDA = :P_IDORIGEMVENDA"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND NRCOMANDA = :P_NRCOMANDA"
     " AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmCancItComandaVen",
     "DELETE FROM ITCOMANDAVEN WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmCancComandaVen",
     "DELETE FROM COMANDAVEN WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"},
    {"acmCancVendaRest",
     "DELETE FROM VENDAREST WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"
     " AND CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR"},
};

// The head that a cancel must match before anything of the order goes.
const char* const kCabecalhoDoPedido =
    "SELECT NRVENDAREST FROM VENDAREST"
    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST"
    " AND CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR";

std::string pedidoNaoConfere(const std::string& filial, const std::string& pedido,
                             const std::string& cliente, const std::string& consumidor) {
    // Both checks in setCancelaPedido use this text. Its promise that nothing was cancelled holds
    // because the exception carrying it leads to a rollback.
    return "O pedido " + pedido + " da filial " + filial + " não existe para o cliente " + cliente +
           " e o consumidor " + consumidor + "; nada foi cancelado.";
}

// Turns screen text into a date-time, with comHora choosing the parser that expects a time as
// well. Unreadable text throws instead of returning a default date. Since callers invoke it while
// building the bind list, the update has not run by then.
DateTime leData(const std::string& texto, bool comHora) {
    DateTime d;
    const bool ok =
        comHora ? platform::TryStrToDateTime(texto, d) : platform::TryStrToDate(texto, d);
    if (!ok)
        throw std::runtime_error(std::string(comHora ? "Data e hora de entrega inválida: \""
                                                     : "Data de entrega inválida: \"") +
                                 texto + "\"; nada foi alterado.");
    return d;
}

}  // namespace

// Replaces the nine address columns of one tab with the current row of the address packet. Success
// returns an empty Variant.
Variant alteraEndEntrega(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& nrComanda, const Variant& endereco) {
    Variant result;
    TransacaoDireta tx;
    try {
        ClientDataSet& end = service::instance().cdsEndereco;
        // The packet is loaded before the transaction begins, so a packet that cannot be loaded
        // fails without opening one.
        carregaBuffer(end, endereco);
        tx.begin();
        // All values are read before the command runs, so an unloaded address or an unknown field
        // stops the call with the tab unchanged. A loaded packet without rows is different:
        // campoTexto then gives empty texts, and those are written to all nine columns.
        executa(service::instance().acmUpdEndEntr,
                {{"P_CDPAIS", campoTexto(end, "CDPAIS")},
                 {"P_SGESTADO", campoTexto(end, "SGESTADO")},
                 {"P_CDMUNICIPIO", campoTexto(end, "CDMUNICIPIO")},
                 {"P_NRCEPCONSCOMAND", campoTexto(end, "NRCEPCONSCOMAND")},
                 {"P_CDBAIRRO", campoTexto(end, "CDBAIRRO")},
                 {"P_DSENDECONSCOMAN", campoTexto(end, "DSENDECONS")},
                 {"P_DSCOMPLENDCOCOM", campoTexto(end, "DSCOMPLENDECONS")},
                 {"P_DSREFENDCONSCOM", campoTexto(end, "DSREFENDECONS")},
                 {"P_NRENDECONSCOMAN", campoTexto(end, "NRENDECONS")},
                 {"P_CDFILIAL", cdFilial},
                 {"P_NRVENDAREST", nrVendaRest},
                 {"P_NRCOMANDA", nrComanda}});
        tx.commit();
    } catch (const std::exception& e) {
        result = Variant(textoDaFalha(e));
        tx.rollback();
    }
    return result;
}

// Derives the tab's status from the statuses of its items, in up to two writes within one
// transaction. Items "2" and "3" give "2", and the "2" still pending keeps it there. Items "3" and
// "6" give "2" first and then "3", as nothing is pending. Success returns true whichever status
// was stored.
Variant setStatusPedidos(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& nrComanda) {
    Variant result = Variant(std::string());
    try {
        service::instance().StartTrans();
        const Binds tabela = {
            {"P_CDFILIAL", cdFilial}, {"P_NRVENDAREST", nrVendaRest}, {"P_NRCOMANDA", nrComanda}};
        // Captures the key by reference so that the two writes differ only in the status value.
        auto status = [&](const char* valor) {
            executa(service::instance().acmUpdComandaAux, {{"P_IDSTCOMANDA", valor},
                                                           {"P_CDFILIAL", cdFilial},
                                                           {"P_NRVENDAREST", nrVendaRest},
                                                           {"P_NRCOMANDA", nrComanda}});
        };
        Query& comProducao = service::instance().adqVerificaStatus2;
        abre(comProducao, tabela);
        // This write has to come before the pending check, whose "3" must win when both apply. Run
        // the other way round, a finished tab would fall back to "1" or "2".
        status(comProducao.isEmpty() ? "1" : "2");
        result = Variant(true);
        Query& pendentes = service::instance().adqVerificaStatus;
        abre(pendentes, tabela);
        // No rows here means that no item has a status other than "3" or "6". That is also true of
        // a tab without items, which therefore passes through "1" and ends at "3".
        if (pendentes.isEmpty()) {
            status("3");
            result = Variant(true);
        }
        service::instance().CommitTrans();
    } catch (const std::exception& e) {
        // The handler goes through the pointer and skips the rollback when it is null, so handling
        // the failure does not call service::instance() again.
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(textoDaFalha(e));
    }
    return result;
}

// Writes one of two columns, chosen by the order type: "E" sets the scheduled moment in
// DTHRAGENDADA, and any other type sets the delivery date in DTENTREGA. The column not chosen
// keeps its value.
Variant setDataEntrega(const std::string& cdFilial, const std::string& nrVendaRest,
                       const std::string& nrComanda, const std::string& data,
                       const std::string& idTipoPedido) {
    Variant result = Variant(std::string());
    try {
        service::instance().StartTrans();
        if (idTipoPedido == "E") {
            // The text must hold both date and time here. An unreadable one throws inside the open
            // transaction, which the handler then rolls back.
            executa(service::instance().acmUpdDataHoraEntrega,
                    {{"P_DTHRAGENDADA", Valor::data(leData(data, true))},
                     {"P_CDFILIAL", cdFilial},
                     {"P_NRVENDAREST", nrVendaRest},
                     {"P_NRCOMANDA", nrComanda}});
        } else {
            // This branch reads the text as a date without a time, so the two order types expect
            // different input from the screen.
            executa(service::instance().acmUpdDataEntrega,
                    {{"P_DTENTREGA", Valor::data(leData(data, false))},
                     {"P_CDFILIAL", cdFilial},
                     {"P_NRVENDAREST", nrVendaRest},
                     {"P_NRCOMANDA", nrComanda}});
        }
        service::instance().CommitTrans();
    } catch (const std::exception& e) {
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(textoDaFalha(e));
    }
    return result;
}

// Sets the mode and the fee together in one update. A caller that wants to change one of them must
// pass the current value of the other, or it is overwritten.
Variant setComandaVen(const std::string& cdFilial, const std::string& cdLoja,
                      const std::string& nrVendaRest, const std::string& nrComanda,
                      const std::string& idRetBalLoja, double vrTaxaEntrega) {
    Variant result = Variant(std::string());
    try {
        service::instance().StartTrans();
        executa(service::instance().acmUpdComandaVen,
                {{"P_IDRETBALLOJA", idRetBalLoja},
                 {"P_VRACRCOMANDA", Valor::num(vrTaxaEntrega)},
                 {"P_CDFILIAL", cdFilial},
                 {"P_CDLOJA", cdLoja},
                 {"P_NRCOMANDA", nrComanda},
                 {"P_NRVENDAREST", nrVendaRest}});
        service::instance().CommitTrans();
    } catch (const std::exception& e) {
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(textoDaFalha(e));
    }
    return result;
}

// A single update needs no transaction of its own here. It returns an empty text on success, so a
// text with content means failure.
Variant setAlteraOrigemPed(const std::string& cdFilial, const std::string& cdLoja,
                           const std::string& nrVendaRest, const std::string& nrComanda,
                           const std::string& idOrgCmdVenda) {
    try {
        executa(service::instance().acmUpdOrigemPed, {{"P_IDORGCMDVENDA", idOrgCmdVenda},
                                                      {"P_CDFILIAL", cdFilial},
                                                      {"P_CDLOJA", cdLoja},
                                                      {"P_NRVENDAREST", nrVendaRest},
                                                      {"P_NRCOMANDA", nrComanda}});
        return Variant(std::string());
    } catch (const std::exception& e) {
        return Variant(textoDaFalha(e));
    }
}

// Stores the description as given and does not look for another tab that already uses it;
// getValPedExiste answers that question and has to be asked beforehand.
Variant setAlteraNumPed(const std::string& cdFilial, const std::string& cdLoja,
                        const std::string& nrVendaRest, const std::string& nrComanda,
                        const std::string& dsComanda) {
    try {
        executa(service::instance().acmUpdNumPed, {{"P_DSCOMANDA", dsComanda},
                                                   {"P_CDFILIAL", cdFilial},
                                                   {"P_CDLOJA", cdLoja},
                                                   {"P_NRVENDAREST", nrVendaRest},
                                                   {"P_NRCOMANDA", nrComanda}});
        return Variant(std::string());
    } catch (const std::exception& e) {
        return Variant(textoDaFalha(e));
    }
}

// Returns true when the description is free and false when it is taken, the reverse of what the
// name suggests. Tabs with status 'X' do not count, so a description held only by such a tab is
// reported as free. The search covers one store of one branch. A failure returns text, so the
// result's type must be checked before it is read as a boolean.
Variant getValPedExiste(const std::string& cdFilial, const std::string& cdLoja,
                        const std::string& dsComanda) {
    try {
        Query& q = service::instance().adqValPedExiste;
        abre(q, {{"P_CDFILIAL", cdFilial}, {"P_CDLOJA", cdLoja}, {"P_DSCOMANDA", dsComanda}});
        const bool livre = q.isEmpty();
        return Variant(livre);
    } catch (const std::exception& e) {
        return Variant(textoDaFalha(e));
    }
}

// The key has no item number, so one call gives the same origin to all items of the tab in that
// store.
Variant alteraOrigemVenda(const std::string& cdFilial, const std::string& cdLoja,
                          const std::string& nrVendaRest, const std::string& nrComanda,
                          const std::string& idOrigemVenda) {
    Variant result = Variant(std::string());
    try {
        service::instance().StartTrans();
        executa(service::instance().acmUpdItComandaVen, {{"P_IDORIGEMVENDA", idOrigemVenda},
                                                         {"P_CDFILIAL", cdFilial},
                                                         {"P_CDLOJA", cdLoja},
                                                         {"P_NRCOMANDA", nrComanda},
                                                         {"P_NRVENDAREST", nrVendaRest}});
        service::instance().CommitTrans();
    } catch (const std::exception& e) {
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(textoDaFalha(e));
    }
    return result;
}

// Deletes the order in four steps under one transaction, after checking that its head belongs to
// the given client and consumer. It returns an empty Variant on success; after any standard
// exception the rollback brings back the rows already deleted.
Variant setCancelaPedido(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& cdCliente, const std::string& cdConsumidor) {
    Variant result;
    TransacaoDireta tx;
    try {
        tx.begin();
        // Two lists are needed because liga looks up each name among the statement's parameters:
        // the item, tab and payment deletes take the short key, while the head statements also
        // name the client and consumer.
        const Binds pedido = {{"P_CDFILIAL", cdFilial}, {"P_NRVENDAREST", nrVendaRest}};
        const Binds cabecalho = {{"P_CDFILIAL", cdFilial},
                                 {"P_NRVENDAREST", nrVendaRest},
                                 {"P_CDCLIENTE", cdCliente},
                                 {"P_CDCONSUMIDOR", cdConsumidor}};
        // An order is removed whole or not at all: the head must belong to the
        // client and consumer before anything of it is deleted.
        Query cabeca(&conexao());
        cabeca.setSQL(kCabecalhoDoPedido);
        abre(cabeca, cabecalho);
        const bool confere = !cabeca.isEmpty();
        if (!confere)
            throw std::runtime_error(
                pedidoNaoConfere(cdFilial, nrVendaRest, cdCliente, cdConsumidor));
        // The detail rows go first and the head last, so the row that identifies the order and its
        // owner is still there while the rest is being removed.
        executa(service::instance().acmCancItComandaVen, pedido);
        executa(service::instance().acmCancComandaVen, pedido);
        executa(service::instance().acmCancMovCaixaDlv, pedido);
        // The head can disappear between the check and this delete if another session removes it.
        // Zero rows then raises the same failure, which also undoes the three deletes above.
        if (executa(service::instance().acmCancVendaRest, cabecalho) == 0)
            throw std::runtime_error(
                pedidoNaoConfere(cdFilial, nrVendaRest, cdCliente, cdConsumidor));
        tx.commit();
    } catch (const std::exception& e) {
        result = Variant(textoDaFalha(e));
        tx.rollback();
    }
    return result;
}

// Rewrites the payment lines of a recorded order in one transaction. Success returns an empty
// Variant and a standard exception returns its text.
Variant setAlteraPedido(const std::string& cdFilial, const std::string& /*texto*/,
                        const std::string& cdCaixa, const std::string& cdCliente,
                        const std::string& cdConsumidor, const Variant& itens,
                        const Variant& endereco, const Variant& pagamentos, double /*numero*/,
                        const std::string& nrVendaRest, const std::string& /*texto2*/) {
    Variant result;
    TransacaoDireta tx;
    try {
        tx.begin();
        TrdmVendas& rdm = service::instance();
        carregaBuffer(rdm.cdsMovCaixa2, itens);
        carregaBuffer(rdm.cdsEndereco, endereco);
        carregaBuffer(rdm.cdsMovCaixa, pagamentos);
        // The old lines are removed before the new ones are written, so both must share this
        // transaction: if a new line fails, the rollback restores the previous payments. The
        // payment buffer has to be loaded before this call, as its rows are the source of the new
        // lines.
        gravaLinhasPagamento(rdm.cdsMovCaixa, cdFilial, nrVendaRest, cdCliente, cdConsumidor,
                             cdCaixa);
        tx.commit();
    } catch (const std::exception& e) {
        result = Variant(textoDaFalha(e));
        tx.rollback();
    }
    return result;
}
