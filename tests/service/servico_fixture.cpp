/*
 * Prepares a database with the desk's tables for each data-service test, connects the global
 * rdmVendas to it and writes the rows the tests read back. SetUp creates the schema through the
 * test's own connection and hands the connection string to the service through the environment;
 * TearDown deletes the service before the base TearDown runs. The row helpers go through insere(),
 * which turns column and value pairs into one parameterised INSERT. They share fixed keys, so
 * filialBase() has to run before a test relies on the store or district that an order refers to.
 */
#include "servico_fixture.h"

#include <cstdlib>

#include "schema/schema.h"

namespace service_test {

using platform::VarType;
using platform::db::Parameter;

void ServiceTest::SetUp() {
    DbTest::SetUp();
    // When the base skips, nothing below may run, since there is no database to build on.
    if (IsSkipped()) return;
    schema::createSchema(db(), false);
    // The data service takes its connection string from the settings.
    ::setenv("DESK_DB_URL", connectionString().c_str(), 1);
    // The variable has to be set before the module connects, because the connection string is read
    // then.
    rdmVendas = new TrdmVendas();
    rdmVendas->MtsDataModuleActivate();
}

void ServiceTest::TearDown() {
    delete rdmVendas;
    rdmVendas = nullptr;
    ::unsetenv("DESK_DB_URL");
    DbTest::TearDown();
}

// The pairs CDLOJA and NMLOJA for table LOJA give INSERT INTO LOJA (CDLOJA, NMLOJA) VALUES
// (:P_CDLOJA, :P_NMLOJA). Table and column names enter the statement as they are; values are
// bound, so quotes in them need no escaping. The list must not be empty, or the INSERT has no
// columns.
void ServiceTest::insere(const std::string& tabela, const Valores& valores) {
    std::string cols, marks;
    std::vector<Parameter> params;
    for (const auto& [col, v] : valores) {
        cols += (cols.empty() ? "" : ", ") + col;
        marks += (marks.empty() ? ":P_" : ", :P_") + col;
        Parameter p;
        p.name = "P_" + col;
        if (v.isDateTime()) p.setAsDateTime(v.asDateTime());
        else if (v.isNumber()) p.setAsFloat(v.asFloat());
        else if (v.isEmpty()) p.setNull();
        else p.setAsString(v.asString());
        params.push_back(p);
    }
    db().execute("INSERT INTO " + tabela + " (" + cols + ") VALUES (" + marks + ")", params);
}

// The keys 1058, SP, 0001 and B1 are repeated by consumidor() and pedido(); changing one here
// alone cuts those rows off from their place names and fee.
void ServiceTest::filialBase() {
    insere("FILIAL", {{"CDFILIAL", "0001"}, {"NMFILIAL", "Centro"}});
    insere("LOJA", {{"CDFILIAL", "0001"}, {"CDLOJA", "01"}, {"NMLOJA", "Loja Um"},
                    {"IDALTORIGPEDDLV", "S"}});
    insere("PAIS", {{"CDPAIS", "1058"}, {"NMPAIS", "Brasil"}});
    insere("ESTADO", {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"NMESTADO", "São Paulo"}});
    insere("MUNICIPIO", {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", "0001"},
                         {"NMMUNICIPIO", "Campinas"}});
    insere("BAIRRO", {{"CDPAIS", "1058"}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", "0001"},
                      {"CDBAIRRO", "B1"}, {"NMBAIRRO", "Cambuí"}, {"VRTXENTREGA", 5.5},
                      {"QTHORAENTREGA", "0030"}});
    insere("CLIENTE", {{"CDCLIENTE", "C1"}, {"NMFANTCLIE", "Cliente Um"}});
    insere("CLIENFILIAL", {{"CDCLIENTE", "C1"}, {"CDFILIAL", "0001"}, {"IDCLIENPRIN", "S"},
                           {"IDPERMVENDAQOR", "S"}});
}

void ServiceTest::consumidor(const std::string& cliente, const std::string& codigo,
                             const std::string& nome, const std::string& situacao,
                             const std::string& telefone) {
    insere("CONSUMIDOR", {{"CDCLIENTE", cliente}, {"CDCONSUMIDOR", codigo},
                          {"NMCONSUMIDOR", nome}, {"IDSITCONSUMI", situacao},
                          {"NRTELECONS", telefone}, {"CDPAIS", "1058"}, {"SGESTADO", "SP"},
                          {"CDMUNICIPIO", "0001"}, {"CDBAIRRO", "B1"},
                          {"DSENDECONS", "Rua das Flores"}, {"NRENDECONS", "10"},
                          {"DSREFERENDECONS", "perto da praça"}});
}

// Head and tab are tied by branch and order number, and the opening time is on the head alone.
// Each call writes a head, so it is not a way to add a second tab to an order. Items come from
// item().
void ServiceTest::pedido(const std::string& nrVendaRest, const std::string& nrComanda,
                         const std::string& dsComanda, const DateTime& abertura,
                         const std::string& status, const std::string& cliente,
                         const std::string& consumidorCodigo) {
    insere("VENDAREST", {{"CDFILIAL", "0001"}, {"NRVENDAREST", nrVendaRest}, {"CDLOJA", "01"},
                         {"DTHRABERMESA", abertura}, {"CDCLIENTE", cliente},
                         {"CDCONSUMIDOR", consumidorCodigo}});
    insere("COMANDAVEN", {{"CDFILIAL", "0001"}, {"NRVENDAREST", nrVendaRest},
                          {"NRCOMANDA", nrComanda}, {"CDLOJA", "01"}, {"DSCOMANDA", dsComanda},
                          {"IDSTCOMANDA", status}, {"VRACRCOMANDA", 5.5}, {"CDPAIS", "1058"},
                          {"SGESTADO", "SP"}, {"CDMUNICIPIO", "0001"}, {"CDBAIRRO", "B1"},
                          {"DSENDECONSCOMAN", "Rua das Flores"}});
}

// The product is fixed to P1, which filialBase() does not write; a test that reads product names
// has to insert it.
void ServiceTest::item(const std::string& nrVendaRest, const std::string& nrComanda,
                       const std::string& nr, const Variant& qt, const Variant& preco,
                       const Variant& acrescimoPreco, const Variant& desconto,
                       const Variant& acrescimo, const Variant& status) {
    insere("ITCOMANDAVEN", {{"CDFILIAL", "0001"}, {"NRVENDAREST", nrVendaRest},
                            {"NRCOMANDA", nrComanda}, {"NRPRODCOMVEN", nr}, {"CDLOJA", "01"},
                            {"CDPRODUTO", "P1"}, {"QTPRODCOMVEN", qt}, {"VRPRECCOMVEN", preco},
                            {"VRPRECCLCOMVEN", acrescimoPreco}, {"VRDESCCOMVEN", desconto},
                            {"VRACRCOMVEN", acrescimo}, {"IDSTPRCOMVEN", status}});
}

std::string ServiceTest::falha(const Variant& result) {
    // A text that is itself empty looks the same as no failure.
    return result.type() == VarType::Text ? result.asString() : std::string();
}

std::multiset<std::string> ServiceTest::coluna(const DataPacket& p, const std::string& campo) {
    // A multiset sorts the texts and keeps duplicates, so row order does not matter but a repeated
    // row shows.
    std::multiset<std::string> out;
    for (size_t r = 0; r < p.rowCount(); ++r) out.insert(p.value(r, campo).asString());
    return out;
}

}  // namespace service_test
