// Recording a new order: head and tab with the delivery address, in one
// transaction, returning the numbers the order is known by.
#include <exception>
#include <string>

#include "door_checks.h"
#include "platform/data/format.h"
#include "shared_writes.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::writes;

const service::StatementTexts textos{
    {"acmVendaRest",
     "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, CDCLIENTE,"
     " CDCONSUMIDOR, NRPESMESAVEN)"
     " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_CDLOJA, :P_DTHRABERMESA, :P_CDOPERADOR, "
     ":P_CDCLIENTE,"
     " :P_CDCONSUMIDOR, '001')"},
    {"acmAbreComanda",
     "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA,"
     " VRACRCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPCONSCOMAND, CDBAIRRO, DSENDECONSCOMAN,"
     " DSCOMPLENDCOCOM, DSREFENDCONSCOM, NRENDECONSCOMAN, IDORGCMDVENDA, IDRETBALLOJA,"
     " IDORIGEMPEDQOR, IDIMPCUPEXP, DTHRAGENDADA, IDSINCAGENDA)"
     " VALUES (:P_CDFILIAL, :P_NRVENDAREST, :P_NRCOMANDA, :P_CDLOJA, :P_DSCOMANDA, :P_IDSTCOMANDA,"
     " :P_VRACRCOMANDA, :P_CDPAIS, :P_SGESTADO, :P_CDMUNICIPIO, :P_NRCEPCONSCOMAND, :P_CDBAIRRO,"
     " :P_DSENDECONSCOMAN, :P_DSCOMPLENDCOCOM, :P_DSREFENDCONSCOM, :P_NRENDECONSCOMAN,"
     " :P_IDORGCMDVENDA, :P_IDRETBALLOJA, 'S', :P_IDIMPCUPEXP, :P_DTHRAGENDADA, :P_IDSINCAGENDA)"},
    {"adqImpAutCupQor",
     "SELECT IDIMPAUTCUPQOR FROM CAIXA"
     " WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA AND IDIMPAUTCUPQOR = 'S'"},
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
    Variant result;
    try {
        Transaction tx(connection());
        TrdmVendas& rdm = service::instance();
        loadBuffer(rdm.cdsMovCaixa2, itens);
        loadBuffer(rdm.cdsEndereco, endereco);
        loadBuffer(rdm.cdsMovCaixa, pagamentos);

        // Everything that needs no number comes first: a counter's row stays
        // locked to the commit, so every other till waits from the first draw.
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
        service::Values comanda = tabAddress(rdm.cdsEndereco);
        comanda.insert(comanda.end(), {
            Parameter::text("P_CDFILIAL", cdFilial),
            Parameter::text("P_CDLOJA", cdLoja),
            Parameter::text("P_IDSTCOMANDA", idControProd == "S" ? "1" : "3"),
            Parameter::number("P_VRACRCOMANDA", vrTaxaEntrega),
            Parameter::text("P_IDORGCMDVENDA", idOrgCmdVenda),
            Parameter::text("P_IDRETBALLOJA", idRetBalLoja),
            Parameter::text("P_IDIMPCUPEXP", marcaImpressao(cdFilial, cdLoja) == "S" ? "2" : "0"),
            agendada,
            Parameter::text("P_IDSINCAGENDA", idSincAgenda)});

        const std::string nrVendaRest = PrxVendaRest(cdFilial).asString();
        const DateTime abertura = DateTime::now();
        service::run(rdm.acmVendaRest, {Parameter::text("P_CDFILIAL", cdFilial),
                                        Parameter::text("P_NRVENDAREST", nrVendaRest),
                                        Parameter::text("P_CDLOJA", cdLoja),
                                        Parameter::dateTime("P_DTHRABERMESA", abertura),
                                        Parameter::text("P_CDOPERADOR", cdOperador),
                                        Parameter::text("P_CDCLIENTE", cdCliente),
                                        Parameter::text("P_CDCONSUMIDOR", cdConsumidor)});

        const std::string nrComanda = PrxComanda(cdFilial).asString();
        const std::string nrDescricao =
            idZeraPedDlvMen == "S" ? PrxDsComanda(cdFilial, DateTime::now()).asString() : nrComanda;
        const std::string dsComanda = (idTipoPedido == "D" ? "DLV_" : "ENC_") + nrDescricao;
        comanda.push_back(Parameter::text("P_NRVENDAREST", nrVendaRest));
        comanda.push_back(Parameter::text("P_NRCOMANDA", nrComanda));
        comanda.push_back(Parameter::text("P_DSCOMANDA", dsComanda));
        service::run(rdm.acmAbreComanda, comanda);

        ClientDataSet& ret = rdm.cdsRetorno;
        ret.close();
        ret.fieldDefs().clear();
        ret.addFieldDef("NRVENDAREST", platform::FieldType::String, 10);
        ret.addFieldDef("NRCOMANDA", platform::FieldType::String, 10);
        ret.addFieldDef("DSCOMANDA", platform::FieldType::String, 50);
        ret.createDataSet();
        ret.append();
        ret.fieldByName("NRVENDAREST").setAsString(nrVendaRest);
        ret.fieldByName("NRCOMANDA").setAsString(nrComanda);
        ret.fieldByName("DSCOMANDA").setAsString(dsComanda);
        ret.post();
        result = Variant(ret.data());
        tx.commit();
    } catch (const std::exception& e) {
        result = Variant(service::failureText(e));
    }
    return result;
}
