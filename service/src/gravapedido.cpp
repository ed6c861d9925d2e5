// Recording a new order: head and tab with the delivery address, in one
// transaction, returning the numbers the order is known by.
#include <exception>
#include <stdexcept>
#include <string>

#include "host/proxcodigo.h"
#include "door_checks.h"
#include "platform/data/format.h"
#include "shared_writes.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::writes;

const std::string kInsVendaRest =
    "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, CDCLIENTE,"
    " CDCONSUMIDOR, NRPESMESAVEN)"
    " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_CDLOJA, :P_DTHRABERMESA, :P_CDOPERADOR, :P_CDCLIENTE,"
    " :P_CDCONSUMIDOR, '001')";

// The tab's insert with the receipt mark `idImpCupExp` (a parameter or an expression).
std::string insComandaVen(const std::string& idImpCupExp) {
    return "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA,"
           " VRACRCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPCONSCOMAND, CDBAIRRO, DSENDECONSCOMAN,"
           " DSCOMPLENDCOCOM, DSREFENDCONSCOM, NRENDECONSCOMAN, IDORGCMDVENDA, IDRETBALLOJA,"
           " IDORIGEMPEDQOR, IDIMPCUPEXP, DTHRAGENDADA, IDSINCAGENDA)"
           " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_NRCOMANDA, :P_CDLOJA, :P_DSCOMANDA, :P_IDSTCOMANDA,"
           " :P_VRACRCOMANDA, :P_CDPAIS, :P_SGESTADO, :P_CDMUNICIPIO, :P_NRCEPCONSCOMAND, :P_CDBAIRRO,"
           " :P_DSENDECONSCOMAN, :P_DSCOMPLENDCOCOM, :P_DSREFENDCONSCOM, :P_NRENDECONSCOMAN,"
           " :P_IDORGCMDVENDA, :P_IDRETBALLOJA, 'S', " +
           idImpCupExp + ", :P_DTHRAGENDADA, :P_IDSINCAGENDA)";
}

// The tills of the branch and store that print the receipt on their own.
const std::string kCaixaQueImprime =
    "SELECT IDIMPAUTCUPQOR FROM CAIXA"
    " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND IDIMPAUTCUPQOR = 'S'";

// The receipt mark read by the tab's insert itself: "2" when a till of the
// branch and store prints the receipt on its own, else "0".
const std::string kMarcaImpressao =
    "CASE WHEN EXISTS (" + kCaixaQueImprime + ") THEN '2' ELSE '0' END";

const service::StatementTexts textos{
    {"acmVendaRest", kInsVendaRest},
    {"acmAbreComanda", insComandaVen(":P_IDIMPCUPEXP")},
    {"adqImpAutCupQor", kCaixaQueImprime},
    {"acmAbreComandaMarcada", insComandaVen(kMarcaImpressao)},
    // PostgreSQL only (SQLite has no inserts inside WITH): head and tab in one
    // statement, one round trip that commits by itself.
    {"acmGravaPedido", "WITH V AS (" + kInsVendaRest + ") " + insComandaVen(kMarcaImpressao)},
};

// The receipt mark of the branch and store. A failing lookup never stops the
// recording; it runs under a savepoint because PostgreSQL refuses every later
// statement of a transaction in which one statement failed.
std::string marcaImpressao(const std::string& filial, const std::string& loja) {
    std::string marca = "N";
    Connection& c = connection();
    c.execute("SAVEPOINT IMPAUTCUPQOR");
    try {
        Query& q = service::run(service::instance().adqImpAutCupQor,
                                {Parameter::text("P_CDFILIAL", filial), Parameter::text("P_CDLOJA", loja)});
        marca = q.isEmpty() ? std::string() : q.fieldByName("IDIMPAUTCUPQOR").asString();
        q.close();
        c.execute("RELEASE SAVEPOINT IMPAUTCUPQOR");
    } catch (const std::exception&) {
        c.execute("ROLLBACK TO SAVEPOINT IMPAUTCUPQOR");
        c.execute("RELEASE SAVEPOINT IMPAUTCUPQOR");
    }
    return marca;
}

// An order to record: the values of head and tab that need no number.
struct Pedido {
    std::string filial, loja, cliente, consumidor, operador;
    std::string idZeraPedDlvMen, idTipoPedido;
    service::Values comanda;  // the tab's values but the numbers and the receipt mark
};

struct Numeros {
    std::string venda, comanda, descricao;
};

service::Values cabeca(const Pedido& p, const std::string& venda) {
    return {Parameter::text("P_CDFILIAL", p.filial),  Parameter::text("P_NRVENDAREST", venda),
            Parameter::text("P_CDLOJA", p.loja),      Parameter::dateTime("P_DTHRABERMESA", DateTime::now()),
            Parameter::text("P_CDOPERADOR", p.operador), Parameter::text("P_CDCLIENTE", p.cliente),
            Parameter::text("P_CDCONSUMIDOR", p.consumidor)};
}

service::Values comanda(const Pedido& p, const Numeros& n) {
    service::Values v = p.comanda;
    v.push_back(Parameter::text("P_NRVENDAREST", n.venda));
    v.push_back(Parameter::text("P_NRCOMANDA", n.comanda));
    v.push_back(Parameter::text("P_DSCOMANDA", n.descricao));
    return v;
}

// The description number: drawn, or the tab number.
void descreve(const Pedido& p, Numeros& n) {
    const std::string numero =
        p.idZeraPedDlvMen == "S" ? PrxDsComanda(p.filial, DateTime::now()).asString() : n.comanda;
    n.descricao = (p.idTipoPedido == "D" ? "DLV_" : "ENC_") + numero;
}

// Step by step in one transaction: the receipt mark looked up under a
// savepoint, then each number drawn just before the row that needs it. The
// counters' rows stay locked to the commit. This is the way of every case the
// quick way below does not take, so that each failure reads as it always did.
Numeros gravaPassoAPasso(const Pedido& p) {
    Transaction tx(connection());
    TrdmVendas& rdm = service::instance();
    const Parameter marca =
        Parameter::text("P_IDIMPCUPEXP", marcaImpressao(p.filial, p.loja) == "S" ? "2" : "0");
    Numeros n;
    n.venda = PrxVendaRest(p.filial).asString();
    service::run(rdm.acmVendaRest, cabeca(p, n.venda));
    n.comanda = PrxComanda(p.filial).asString();
    descreve(p, n);
    service::Values tab = comanda(p, n);
    tab.push_back(marca);
    service::run(rdm.acmAbreComanda, tab);
    tx.commit();
    return n;
}

// The quick way, with the order and tab numbers of the blocks this till
// reserved. On PostgreSQL a block is drawn by a statement that commits at
// once, so that no counter's row stays locked while an order is written and
// tills of one branch do not queue; head and tab are then one statement that
// commits by itself. On SQLite, which writes one transaction at a time and
// whose commit is the costly part, everything is one transaction. A failed
// order leaves its numbers unused.
Numeros gravaDeUmaVez(const Pedido& p) {
    TrdmVendas& rdm = service::instance();
    Connection& c = connection();
    host::ReservedNumbers& reservados = rdm.numerosReservados;
    Numeros n;
    if (c.engine() == Engine::PostgreSQL) {
        n.venda = reservados.next(c, host::TdtmQorProxCodigo::kVendaRest, p.filial);
        n.comanda = reservados.next(c, host::TdtmQorProxCodigo::kComandaVen, p.filial);
        descreve(p, n);  // each description drawn commits at once too
        // Branch, order and store are in both with the same values, bound by name.
        service::Values v = cabeca(p, n.venda);
        const service::Values tab = comanda(p, n);
        v.insert(v.end(), tab.begin(), tab.end());
        service::run(rdm.acmGravaPedido, v);
        return n;
    }
    Transaction tx(c);
    try {
        n.venda = reservados.next(c, host::TdtmQorProxCodigo::kVendaRest, p.filial);
        n.comanda = reservados.next(c, host::TdtmQorProxCodigo::kComandaVen, p.filial);
        service::run(rdm.acmVendaRest, cabeca(p, n.venda));
        descreve(p, n);
        service::run(rdm.acmAbreComandaMarcada, comanda(p, n));
        tx.commit();
    } catch (...) {
        reservados.clear();  // a block drawn here went back with the rollback
        throw;
    }
    return n;
}

// Whether a failure of the quick way leaves the database as it was, so that
// the order can be recorded step by step: on SQLite its transaction was rolled
// back; on PostgreSQL the server refused the statement (a lost connection
// leaves unknown whether the order was written). A value the door refuses is
// refused step by step just the same, so that is not tried.
bool semEfeito(const std::exception& e, Engine engine) {
    if (dynamic_cast<const std::invalid_argument*>(&e)) return false;
    if (engine != Engine::PostgreSQL) return true;
    const auto* db = dynamic_cast<const platform::db::EDatabaseError*>(&e);
    return db && !db->sqlState().empty() && db->sqlState().rfind("08", 0) != 0;
}

}  // namespace

Variant setGravaPedido(const std::string& idControProd, const std::string& cdFilial,
                       const std::string& cdLoja, const std::string& cdCliente,
                       const std::string& cdConsumidor, const std::string& cdOperador,
                       const Variant& itens, const Variant& endereco, const Variant& pagamentos,
                       const std::string& cdCaixa, const std::string& idOrgCmdVenda,
                       const std::string& idRetBalLoja, double vrTaxaEntrega,
                       const std::string& idZeraPedDlvMen, const std::string& idTipoPedido,
                       const std::string& dtHrAgendada) {
    if (const auto recusa = service::door::setGravaPedido(
            idControProd, cdFilial, cdLoja, cdCliente, cdConsumidor, cdOperador, itens, endereco,
            pagamentos, cdCaixa, idOrgCmdVenda, idRetBalLoja, vrTaxaEntrega, idZeraPedDlvMen,
            idTipoPedido, dtHrAgendada))
        return Variant(*recusa);
    return service::guarded([&] {
        Connection& c = connection();
        // The recording is a transaction of its own: with one open already the
        // guard fails with its own text and leaves the caller's work alone.
        if (c.inTransaction()) Transaction recusada(c);
        TrdmVendas& rdm = service::instance();
        loadBuffer(rdm.cdsMovCaixa2, itens);
        loadBuffer(rdm.cdsEndereco, endereco);
        loadBuffer(rdm.cdsMovCaixa, pagamentos);

        Parameter agendada = Parameter::null("P_DTHRAGENDADA");
        std::string idSincAgenda = "S";
        if (idTipoPedido == "E") {
            DateTime quando;
            if (!platform::TryStrToDateTime(dtHrAgendada, quando))
                throw std::runtime_error("Data e hora do agendamento inválida: \"" + dtHrAgendada +
                                         "\"; o pedido não foi gravado.");
            agendada = Parameter::dateTime("P_DTHRAGENDADA", quando);
            idSincAgenda = "N";
        }
        Pedido p{cdFilial, cdLoja, cdCliente, cdConsumidor, cdOperador, idZeraPedDlvMen, idTipoPedido,
                 tabAddress(rdm.cdsEndereco)};
        p.comanda.insert(p.comanda.end(), {
            Parameter::text("P_CDFILIAL", cdFilial),
            Parameter::text("P_CDLOJA", cdLoja),
            Parameter::text("P_IDSTCOMANDA", idControProd == "S" ? "1" : "3"),
            Parameter::number("P_VRACRCOMANDA", vrTaxaEntrega),
            Parameter::text("P_IDORGCMDVENDA", idOrgCmdVenda),
            Parameter::text("P_IDRETBALLOJA", idRetBalLoja),
            agendada,
            Parameter::text("P_IDSINCAGENDA", idSincAgenda)});

        Numeros n;
        try {
            n = gravaDeUmaVez(p);
        } catch (const std::exception& e) {
            if (!semEfeito(e, c.engine())) throw;
            n = gravaPassoAPasso(p);
        }

        ClientDataSet& ret = rdm.cdsRetorno;
        ret.close();
        ret.fieldDefs().clear();
        ret.addFieldDef("NRVENDAREST", platform::FieldType::String, 10);
        ret.addFieldDef("NRCOMANDA", platform::FieldType::String, 10);
        ret.addFieldDef("DSCOMANDA", platform::FieldType::String, 50);
        ret.createDataSet();
        ret.append();
        ret.fieldByName("NRVENDAREST").setAsString(n.venda);
        ret.fieldByName("NRCOMANDA").setAsString(n.comanda);
        ret.fieldByName("DSCOMANDA").setAsString(n.descricao);
        ret.post();
        return Variant(ret.data());
    });
}
