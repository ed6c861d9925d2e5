/*
 * Prepares a database, a scripted host and the data service for each test, and closes them in
 * reverse. The row helpers write straight to the tables, so a test can arrange and inspect data
 * without relying on the functions it is testing. They paste their text arguments into the SQL, so
 * those must not contain a single quote; amounts and the item status are bound as parameters. Rows
 * they create belong to branch 0001, the branch the tests pass to the service.
 */
#include "escrita_fixture.h"

#include <algorithm>
#include <cctype>

#include "service/exports.h"

namespace service_write_test {

FieldDef texto(const std::string& name) { return FieldDef{name, FieldType::String, 0, {}, true}; }
FieldDef numero(const std::string& name) { return FieldDef{name, FieldType::Float, 0, {}, true}; }
FieldDef dataHora(const std::string& name) { return FieldDef{name, FieldType::DateTime, 0, {}, true}; }

DataPacket pacote(std::vector<FieldDef> fields, std::vector<Row> rows) {
    return DataPacket(std::move(fields), std::move(rows));
}

void WriteTest::SetUp() {
    DbTest::SetUp();
    // After a skip or fatal failure in the base class, the steps below must not touch a database
    // that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    preparaBanco(db());
    // The host gets its folder and is installed before the service opens, and the schema is
    // already in place when the service connects.
    host_.folder = tempDir();
    host_.install();
    abreServico(connectionString());
}

void WriteTest::TearDown() {
    // The service has to let go of its connection before the base class tears the database down.
    fechaServico();
    DbTest::TearDown();
}

Variant WriteTest::valor(const std::string& sql) {
    const platform::db::ResultSet r = db().query(sql);
    // No row and a stored SQL null both come back as null, so isNull() by itself does not prove
    // that the row exists.
    if (r.rows.empty() || r.rows[0].empty()) return Variant::null();
    return r.rows[0][0];
}

int64_t WriteTest::conta(const std::string& tableAndWhere) {
    // COUNT(*) returns a row even for an empty table, so the null branch of valor() is not reached
    // here.
    return valor("SELECT COUNT(*) FROM " + tableAndWhere).asInteger();
}

void WriteTest::pedido(const std::string& nrVendaRest, const std::string& nrComanda,
                         const std::string& dsComanda, const std::string& idStComanda,
                         const std::string& cdLoja, const std::string& cdCliente,
                         const std::string& cdConsumidor) {
    // The opening time is a fixed literal, so it does not follow a clock pinned by a test.
    exec("INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, CDCLIENTE, CDCONSUMIDOR,"
         " NRPESMESAVEN) VALUES ('0001', '" + nrVendaRest + "', '" + cdLoja + "', '2026-12-18 10:00:00', 'OPER', '" +
         cdCliente + "', '" + cdConsumidor + "', 1)");
    // Head and tab share branch and NRVENDAREST, the pair that joins them. The fee starts at 0.
    exec("INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, IDSTCOMANDA, VRACRCOMANDA,"
         " IDRETBALLOJA, IDORGCMDVENDA) VALUES ('0001', '" + nrVendaRest + "', '" + nrComanda + "', '" + cdLoja + "', '" +
         dsComanda + "', '" + idStComanda + "', 0, 'N', 'DLV_QOR')");
}

void WriteTest::item(const std::string& nrVendaRest, const std::string& nrComanda, const std::string& nrItem,
                       const Variant& status, double qt, double preco, const std::string& cdLoja) {
    platform::db::Parameter q{"P_QT", Variant(qt), platform::db::BindKind::Number};
    platform::db::Parameter p{"P_PRECO", Variant(preco), platform::db::BindKind::Number};
    // A null status is bound as SQL NULL, not as an empty string, and keeps the text kind so that
    // the parameter still has a type.
    platform::db::Parameter s{"P_ST", status.isNull() ? Variant::null() : status, platform::db::BindKind::Text};
    db().execute("INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA, CDPRODUTO,"
                 " QTPRODCOMVEN, VRPRECCOMVEN, IDSTPRCOMVEN) VALUES ('0001', '" +
                     nrVendaRest + "', '" + nrComanda + "', '" + nrItem + "', '" + cdLoja + "', 'P1', :P_QT, :P_PRECO, :P_ST)",
                 {q, p, s});
}

void WriteTest::linhaPagamento(const std::string& nrVendaRest, const std::string& nrSeq,
                                 const std::string& tipoMov, double v, const std::string& cdTipoRece) {
    // Binding the amount avoids formatting it as text, so fractions and the decimal sign need no
    // care.
    platform::db::Parameter p{"P_VR", Variant(v), platform::db::BindKind::Number};
    db().execute("INSERT INTO MOVCAIXADLV (CDFILIAL, NRVENDAREST, NRSEQMOVDLV, IDTIPOMOVIVEDLV, VRMOVIVENDDLV,"
                 " CDTIPORECE, CDCLIENTE, CDCONSUMIDOR) VALUES ('0001', '" +
                     nrVendaRest + "', '" + nrSeq + "', '" + tipoMov + "', :P_VR, '" + cdTipoRece + "', 'C1', 'K1')",
                 {p});
}

std::string WriteTest::falha(const Variant& result) {
    // Text of either kind is returned as it is. Functions that report success with an empty string
    // therefore yield "", the same as a packet or an unassigned value.
    return result.isText() ? result.asString() : std::string();
}

std::string WriteTest::maiusculas(std::string s) {
    // toupper is undefined for negative values, and bytes of accented UTF-8 letters can be
    // negative as plain char; taking them as unsigned char avoids that.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

}  // namespace service_write_test
