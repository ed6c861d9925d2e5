// Changes to a recorded order: address, status, dates, mode and fee, origin,
// description, item origin, payment lines, and cancelling the whole order.
#include <exception>
#include <string>

#include "door_checks.h"
#include "platform/data/format.h"
#include "shared_writes.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::writes;
using service::Values;

// Selects one tab by branch, order and tab number. The texts that end with it share these three
// placeholder names, and daComanda supplies values under the same names, so renaming one here
// means renaming it there too.
const char* const kChave =
    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND NRCOMANDA = :P_NRCOMANDA";

// Held as a std::string because the entries of textos join it to literals with +, which two plain
// character pointers do not allow. It must stay above textos: objects in one source file are
// constructed from top to bottom, and textos reads it while being built.
const std::string chave(kChave);

// Constructing this object at program start puts the texts in the registry that TrdmVendas reads
// in its constructor. The first string must be the name of a component the module registers, or
// that constructor throws. Entries with two strings use one text on both engines; entries with
// four give the name, the dialect store, the SQLite text and the PostgreSQL text, in that order.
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

// Used by setCancelaPedido both when the head is not found and when its delete removes no row. The
// wording says that nothing was cancelled, so it belongs only to throws that happen ahead of the
// commit.
std::string pedidoNaoConfere(const std::string& filial, const std::string& pedido,
                             const std::string& cliente, const std::string& consumidor) {
    // Names the four values of the head's key, so whoever reads the message can see which
    // combination failed to match.
    return "O pedido " + pedido + " da filial " + filial + " não existe para o cliente " + cliente +
           " e o consumidor " + consumidor + "; nada foi cancelado.";
}

// Turns the screen's text into a date-time or throws. Callers evaluate it while building the
// parameter list, so a text that cannot be read stops the operation before the update is run.
DateTime leData(const std::string& texto, bool comHora) {
    DateTime d;
    // The flag picks the parser: with a time for DTHRAGENDADA, date alone for DTENTREGA. The Try
    // functions report a bad text through their result, which lets the message below quote the
    // text as it was typed.
    const bool ok =
        comHora ? platform::TryStrToDateTime(texto, d) : platform::TryStrToDate(texto, d);
    if (!ok)
        throw std::runtime_error(std::string(comHora ? "Data e hora de entrega inválida: \""
                                                     : "Data de entrega inválida: \"") +
                                 texto + "\"; nada foi alterado.");
    return d;
}

// The parameters that select one tab: branch, order and tab.
Values daComanda(const std::string& filial, const std::string& pedido, const std::string& comanda) {
    // Starts from the branch and order pair that setCancelaPedido uses alone; adding the tab
    // number narrows a statement from the whole order to one of its tabs.
    Values v = orderKey(filial, pedido);
    v.push_back(Parameter::text("P_NRCOMANDA", comanda));
    return v;
}

// The parameters that select one tab of a store: branch, store, order and tab.
Values daComandaDaLoja(const std::string& filial, const std::string& loja,
                       const std::string& pedido, const std::string& comanda) {
    Values v = daComanda(filial, pedido, comanda);
    // The store goes last although the SQL texts mention it second. Values are matched to
    // placeholders by name, so the position in the list carries no meaning.
    v.push_back(Parameter::text("P_CDLOJA", loja));
    return v;
}

// Values followed by more values.
Values com(Values v, const Values& mais) {
    // The first list is taken by value, so the caller's own list stays as it was. setCancelaPedido
    // depends on this: it extends pedido into cabecalho and afterwards still uses pedido with two
    // parameters.
    v.insert(v.end(), mais.begin(), mais.end());
    return v;
}

// A write that StartTrans brackets: committed on success; on failure
// RollbackTrans first, then the failure text.
template <typename Body>
Variant comStartTrans(Body&& body) {
    // Empty text is the success answer unless the body assigns something else, as setStatusPedidos
    // does with true. Callers therefore tell success from failure by whether the returned text is
    // empty.
    Variant result = Variant(std::string());
    try {
        // Inside the try because instance() throws when the data module does not exist, and that
        // failure must also come back as text.
        service::instance().StartTrans();
        body(result);
        service::instance().CommitTrans();
    } catch (const std::exception& e) {
        // Checks the pointer directly instead of calling instance(): if the failure was the
        // missing module, instance() would throw again from inside this handler and the caller
        // would get an exception in place of the text.
        if (rdmVendas) rdmVendas->RollbackTrans();
        result = Variant(service::failureText(e));
    }
    return result;
}

}  // namespace

// Replaces the delivery address of one tab with the row in the packet. Success is an unassigned
// Variant here, unlike the empty text that the comStartTrans functions return, so callers must not
// treat the two answers as the same.
Variant alteraEndEntrega(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& nrComanda, const Variant& endereco) {
    // The door check comes before any use of the module or the database. When it yields a text,
    // that text is the whole answer and nothing has been loaded or written.
    if (const auto recusa =
            service::door::alteraEndEntrega(cdFilial, nrVendaRest, nrComanda, endereco))
        return Variant(*recusa);
    return service::guarded([&] {
        ClientDataSet& end = service::instance().cdsEndereco;
        // cdsEndereco belongs to the module and is shared with setAlteraPedido, so its earlier
        // content is not to be relied on after this call. Loading comes before the transaction is
        // opened, so a packet that fails to load never reaches the database.
        loadBuffer(end, endereco);
        Transaction tx(connection());
        service::run(service::instance().acmUpdEndEntr,
                     com(tabAddress(end), daComanda(cdFilial, nrVendaRest, nrComanda)));
        // An exception from the update leaves the block before this line, so the commit is reached
        // only when the statement ran.
        tx.commit();
        return Variant();
    });
}

// Derives the tab's status from the statuses of its items, in two passes. With items at 2 and 3,
// the first pass writes "2" and the second finds the item at 2 still pending, so "2" stays. With
// items at 3 and 6, the first pass writes "2" and the second finds nothing pending, so "3"
// replaces it.
Variant setStatusPedidos(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& nrComanda) {
    if (const auto recusa = service::door::setStatusPedidos(cdFilial, nrVendaRest, nrComanda))
        return Variant(*recusa);
    return comStartTrans([&](Variant& result) {
        const Values tabela = daComanda(cdFilial, nrVendaRest, nrComanda);
        auto status = [&](const char* valor) {
            service::run(service::instance().acmUpdComandaAux,
                         com({Parameter::text("P_IDSTCOMANDA", valor)}, tabela));
        };
        // One item at 2 or 3 is enough to give the tab "2"; otherwise it gets "1".
        Query& comProducao = service::run(service::instance().adqVerificaStatus2, tabela);
        status(comProducao.isEmpty() ? "1" : "2");
        result = Variant(true);
        Query& pendentes = service::run(service::instance().adqVerificaStatus, tabela);
        // Must come after the first write, because "3" is meant to override it. Both updates are
        // in the same transaction, so the intermediate value is not committed by itself.
        if (pendentes.isEmpty()) {
            status("3");
            result = Variant(true);
        }
    });
}

// Writes one of two columns depending on the order type: "E" sets the scheduled moment in
// DTHRAGENDADA from a text with date and time, and other types set DTENTREGA from a date. The
// column that is not chosen keeps its value.
Variant setDataEntrega(const std::string& cdFilial, const std::string& nrVendaRest,
                       const std::string& nrComanda, const std::string& data,
                       const std::string& idTipoPedido) {
    if (const auto recusa =
            service::door::setDataEntrega(cdFilial, nrVendaRest, nrComanda, data, idTipoPedido))
        return Variant(*recusa);
    return comStartTrans([&](Variant&) {
        const Values tabela = daComanda(cdFilial, nrVendaRest, nrComanda);
        if (idTipoPedido == "E") {
            // A text without a valid date and time makes leData throw here. The transaction is
            // already open by then, and comStartTrans rolls it back and returns the message.
            service::run(service::instance().acmUpdDataHoraEntrega,
                         com({Parameter::dateTime("P_DTHRAGENDADA", leData(data, true))}, tabela));
        } else {
            service::run(service::instance().acmUpdDataEntrega,
                         com({Parameter::dateTime("P_DTENTREGA", leData(data, false))}, tabela));
        }
    });
}

// IDRETBALLOJA and VRACRCOMANDA are overwritten together in one update. A caller that wants to
// change only one of them has to pass the current value of the other.
Variant setComandaVen(const std::string& cdFilial, const std::string& cdLoja,
                      const std::string& nrVendaRest, const std::string& nrComanda,
                      const std::string& idRetBalLoja, double vrTaxaEntrega) {
    if (const auto recusa = service::door::setComandaVen(cdFilial, cdLoja, nrVendaRest, nrComanda,
                                                         idRetBalLoja, vrTaxaEntrega))
        return Variant(*recusa);
    return comStartTrans([&](Variant&) {
        service::run(service::instance().acmUpdComandaVen,
                     com({Parameter::text("P_IDRETBALLOJA", idRetBalLoja),
                          Parameter::number("P_VRACRCOMANDA", vrTaxaEntrega)},
                         daComandaDaLoja(cdFilial, cdLoja, nrVendaRest, nrComanda)));
    });
}

// Changes the origin on the tab itself (IDORGCMDVENDA in COMANDAVEN). The origin kept on the tab's
// items is a separate column, written by alteraOrigemVenda.
Variant setAlteraOrigemPed(const std::string& cdFilial, const std::string& cdLoja,
                           const std::string& nrVendaRest, const std::string& nrComanda,
                           const std::string& idOrgCmdVenda) {
    if (const auto recusa = service::door::setAlteraOrigemPed(cdFilial, cdLoja, nrVendaRest,
                                                              nrComanda, idOrgCmdVenda))
        return Variant(*recusa);
    // Runs a single statement, so unlike the functions that make several writes it opens no
    // transaction of its own.
    return service::guarded([&] {
        service::run(service::instance().acmUpdOrigemPed,
                     com({Parameter::text("P_IDORGCMDVENDA", idOrgCmdVenda)},
                         daComandaDaLoja(cdFilial, cdLoja, nrVendaRest, nrComanda)));
        return Variant(std::string());
    });
}

// The body only writes the new description. Whether a description is already in use in the store
// is a separate question, answered by getValPedExiste.
Variant setAlteraNumPed(const std::string& cdFilial, const std::string& cdLoja,
                        const std::string& nrVendaRest, const std::string& nrComanda,
                        const std::string& dsComanda) {
    if (const auto recusa =
            service::door::setAlteraNumPed(cdFilial, cdLoja, nrVendaRest, nrComanda, dsComanda))
        return Variant(*recusa);
    return service::guarded([&] {
        service::run(service::instance().acmUpdNumPed,
                     com({Parameter::text("P_DSCOMANDA", dsComanda)},
                         daComandaDaLoja(cdFilial, cdLoja, nrVendaRest, nrComanda)));
        return Variant(std::string());
    });
}

// The answer is true when the description is free, which is the reverse of what the name suggests.
// If a tab with status 1 already carries the description, the query returns a row and the result
// is false. A refusal comes back as text, so check the type before reading a boolean.
Variant getValPedExiste(const std::string& cdFilial, const std::string& cdLoja,
                        const std::string& dsComanda) {
    if (const auto recusa = service::door::getValPedExiste(cdFilial, cdLoja, dsComanda))
        return Variant(*recusa);
    return service::guarded([&] {
        Query& q = service::run(service::instance().adqValPedExiste,
                                {Parameter::text("P_CDFILIAL", cdFilial),
                                 Parameter::text("P_CDLOJA", cdLoja),
                                 Parameter::text("P_DSCOMANDA", dsComanda)});
        // Tabs with status X are filtered out by the query, so a description used only by such
        // tabs counts as free.
        const bool livre = q.isEmpty();
        return Variant(livre);
    });
}

// Writes IDORIGEMVENDA on the items in ITCOMANDAVEN, not on the tab. The key stops at the tab, so
// one call changes each item of that tab.
Variant alteraOrigemVenda(const std::string& cdFilial, const std::string& cdLoja,
                          const std::string& nrVendaRest, const std::string& nrComanda,
                          const std::string& idOrigemVenda) {
    if (const auto recusa = service::door::alteraOrigemVenda(cdFilial, cdLoja, nrVendaRest,
                                                             nrComanda, idOrigemVenda))
        return Variant(*recusa);
    return comStartTrans([&](Variant&) {
        service::run(service::instance().acmUpdItComandaVen,
                     com({Parameter::text("P_IDORIGEMVENDA", idOrigemVenda)},
                         daComandaDaLoja(cdFilial, cdLoja, nrVendaRest, nrComanda)));
    });
}

// Removes items, tabs, payment lines and finally the head, in one transaction. Client and consumer
// are part of the match, so a correct order number with the wrong client deletes nothing.
Variant setCancelaPedido(const std::string& cdFilial, const std::string& nrVendaRest,
                         const std::string& cdCliente, const std::string& cdConsumidor) {
    if (const auto recusa =
            service::door::setCancelaPedido(cdFilial, nrVendaRest, cdCliente, cdConsumidor))
        return Variant(*recusa);
    return service::guarded([&] {
        Transaction tx(connection());
        const Values pedido = orderKey(cdFilial, nrVendaRest);
        // Two keys are needed: the dependent tables are cleared by branch and order alone, while
        // the head is also matched on client and consumer.
        const Values cabecalho = com(pedido, {Parameter::text("P_CDCLIENTE", cdCliente),
                                              Parameter::text("P_CDCONSUMIDOR", cdConsumidor)});
        // An order is removed whole or not at all: the head must belong to the
        // client and consumer before anything of it is deleted.
        Query cabeca(&connection());
        // The check uses a local query with its own text, so it needs neither a component in the
        // module nor an entry in the registry.
        cabeca.setSQL(kCabecalhoDoPedido);
        const bool confere = !service::run(cabeca, cabecalho).isEmpty();
        if (!confere)
            throw std::runtime_error(
                pedidoNaoConfere(cdFilial, nrVendaRest, cdCliente, cdConsumidor));
        // Dependent rows go before the head they belong to. No tab number is given, so an order
        // with three tabs loses the items of the three.
        service::run(service::instance().acmCancItComandaVen, pedido);
        service::run(service::instance().acmCancComandaVen, pedido);
        service::run(service::instance().acmCancMovCaixaDlv, pedido);
        // Checks the count again because the row could have gone between the first look and this
        // delete. Throwing here skips the commit, so the deletes above are not made permanent.
        if (service::run(service::instance().acmCancVendaRest, cabecalho) == 0)
            throw std::runtime_error(
                pedidoNaoConfere(cdFilial, nrVendaRest, cdCliente, cdConsumidor));
        tx.commit();
        return Variant();
    });
}

// The payment lines are written through the same routine as in setRecebimento, but with the cash
// register passed by the caller instead of an empty one.
Variant setAlteraPedido(const std::string& cdFilial, const std::string& texto2,
                        const std::string& cdCaixa, const std::string& cdCliente,
                        const std::string& cdConsumidor, const Variant& itens,
                        const Variant& endereco, const Variant& pagamentos, double /*numero*/,
                        const std::string& nrVendaRest, const std::string& texto11) {
    if (const auto recusa =
            service::door::setAlteraPedido(cdFilial, texto2, cdCaixa, cdCliente, cdConsumidor,
                                           itens, endereco, pagamentos, nrVendaRest, texto11))
        return Variant(*recusa);
    return service::guarded([&] {
        Transaction tx(connection());
        TrdmVendas& rdm = service::instance();
        loadBuffer(rdm.cdsMovCaixa2, itens);
        loadBuffer(rdm.cdsEndereco, endereco);
        loadBuffer(rdm.cdsMovCaixa, pagamentos);
        // Needs cdsMovCaixa loaded beforehand, since it walks that buffer. The lines already
        // recorded for the order are replaced, not added to.
        writePaymentLines(rdm.cdsMovCaixa, cdFilial, nrVendaRest, cdCliente, cdConsumidor, cdCaixa);
        tx.commit();
        return Variant();
    });
}
