#include "servico_teste.h"

#include "service/exports.h"

namespace escrita_test {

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

void preparaBanco(platform::db::Connection& db) {
    (void)db;  // TODO schema
}

void abreServico(const std::string& connectionString) {
    (void)connectionString;  // TODO frame
}

void fechaServico() {}

}  // namespace escrita_test
