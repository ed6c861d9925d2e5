#include "servico_teste.h"

#include <cstdlib>

#include "host/conexao.h"
#include "schema/schema.h"
#include "service/rdmvendas.h"

namespace service_write_test {

using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

platform::DataPacket endereco(const std::string& rua, const std::string& numero) {
    std::vector<FieldDef> fields;
    for (const char* n : {"CDPAIS", "SGESTADO", "CDMUNICIPIO", "NRCEPCONSCOMAND", "CDBAIRRO", "DSENDECONS",
                          "DSCOMPLENDECONS", "DSREFENDECONS", "NRENDECONS"})
        fields.push_back(FieldDef{n, FieldType::String, 0, {}, true});
    return platform::DataPacket(fields, {{Variant("1058"), Variant("SP"), Variant("0001"), Variant("01001000"),
                                          Variant("0001"), Variant(rua), Variant("Apto 3"), Variant("Perto da praça"),
                                          Variant(numero)}});
}

void preparaBanco(platform::db::Connection& db) { schema::createSchema(db, false); }

void abreServico(const std::string& connectionString) {
    // The data module takes its connection string from the common library's
    // settings, whose first source is this variable.
    ::setenv("DESK_DB_URL", connectionString.c_str(), 1);
    host::RegisterDatabaseRoutines();
    rdmVendas = new TrdmVendas();
    rdmVendas->adcVendas.connectionString = connectionString;
    rdmVendas->MtsDataModuleActivate();
}

void fechaServico() {
    delete rdmVendas;
    rdmVendas = nullptr;
}

}  // namespace service_write_test
