/*
 * Opens and closes the global rdmVendas around a test and builds the packets handed to its write
 * calls. The packets are plain data and need no open service. Their cells pair with the field
 * definitions by position alone, so values and fields must keep the same order and number.
 */
#include "servico_teste.h"

#include <cstdlib>

#include "host/conexao.h"
#include "platform/data/format.h"
#include "schema/schema.h"
#include "service/rdmvendas.h"
#include "support/order_packets.h"

namespace service_write_test {

using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

platform::DataPacket endereco(const std::string& rua, const std::string& numero) {
    return test_support::orderAddress(rua, numero);
}

platform::DataPacket linhasDlv(const std::vector<std::pair<const char*, double>>& linhas,
                               const std::string& cartao) {
    std::vector<platform::Row> rows;
    // Each pair gives one row, and all rows share the payment type and the card. Two pairs give
    // two rows; an empty list gives a packet with its four fields and no rows.
    for (const auto& [tipoMov, v] : linhas)
        rows.push_back({Variant(tipoMov), Variant(v), Variant("001"), Variant(cartao)});
    const std::vector<FieldDef> fields = {{"IDTIPOMOVIVEDLV", FieldType::String, 0, {}, true},
                                          {"VRMOVIVENDDLV", FieldType::Float, 0, {}, true},
                                          {"CDTIPORECE", FieldType::String, 0, {}, true},
                                          {"NRCARTBANCODLV", FieldType::String, 0, {}, true}};
    return platform::DataPacket(fields, rows);
}

platform::DataPacket movimentos(const std::vector<Mov>& ms) {
    std::vector<platform::Row> rows;
    // A Mov sets five of the sixteen cells and the rest are constants. An empty depCheque becomes
    // a null in the date cell; other text goes through StrToDate, so it must be a date that
    // function can read.
    for (const Mov& m : ms)
        rows.push_back({Variant("4"), Variant(m.dsMovimento), Variant(m.valor), Variant("001"),
                        Variant(DateTime::fromDateTime(2025, 3, 14, 9, 15, 0)), Variant("DINHEIRO"), Variant("0123"),
                        Variant("341"), Variant("99887"), Variant("000123"), Variant(m.cartao), Variant("NSU1"),
                        Variant(0.0), Variant(1.0),
                        m.depCheque.empty() ? Variant::null() : Variant(platform::StrToDate(m.depCheque)),
                        Variant(m.dsOpe)});
    // Same order as the cells above: the third, m.valor, falls under VRMOVIVEND and the last,
    // m.dsOpe, under DSOPEEXTCONS.
    const std::pair<const char*, FieldType> campos[] = {
        {"IDTIPOMOVIVE", FieldType::String},   {"DSMOVIVEND", FieldType::String},
        {"VRMOVIVEND", FieldType::Float},      {"CDTIPORECE", FieldType::String},
        {"DTHRINCMOV", FieldType::DateTime},   {"NMTIPORECEORIG", FieldType::String},
        {"CDAGECHEQVEN", FieldType::String},   {"CDBANCHEQVEN", FieldType::String},
        {"CDCNTCHEQVEN", FieldType::String},   {"NRCHEQUEVEND", FieldType::String},
        {"NRCARTBANCO", FieldType::String},    {"CDNSUHOSTTEF", FieldType::String},
        {"VRMOVIVEOUT", FieldType::Float},     {"VRCOTINDOUT", FieldType::Float},
        {"DTDEPCHEQVEN", FieldType::DateTime}, {"DSOPEEXTCONS", FieldType::String}};
    std::vector<FieldDef> fields;
    for (const auto& [name, type] : campos) fields.push_back(FieldDef{name, type, 0, {}, true});
    return platform::DataPacket(fields, rows);
}

void preparaBanco(platform::db::Connection& db) { schema::createSchema(db, false); }

void abreServico(const std::string& connectionString) {
    // The data module takes its connection string from the common library's
    // settings, whose first source is this variable.
    ::setenv("DESK_DB_URL", connectionString.c_str(), 1);
    host::RegisterDatabaseRoutines();
    // This assignment does not free an earlier service, so fechaServico has to come between two
    // calls.
    rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.connectionString = connectionString;
    rdmVendas->MtsDataModuleActivate();
}

void fechaServico() {
    // Deleting null does nothing and the pointer is null afterwards, so a second call is harmless.
    delete rdmVendas;
    rdmVendas = nullptr;
}

}  // namespace service_write_test
