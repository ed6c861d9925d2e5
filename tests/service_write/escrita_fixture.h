#pragma once
// Fixture of the order-writing tests: a fresh database with the desk's schema,
// the data service connected to it, and a scripted host whose program folder
// is the case's temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/rdmvendas.h"
#include "support/db_test.h"
#include "support/scripted_host.h"
#include "servico_teste.h"

namespace service_write_test {

using platform::DataPacket;
using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Row;
using platform::Variant;

// A packet from field names (all text unless typed) and rows.
DataPacket pacote(std::vector<FieldDef> fields, std::vector<Row> rows);
FieldDef texto(const std::string& name);
FieldDef numero(const std::string& name);
FieldDef dataHora(const std::string& name);


class WriteTest : public test_support::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One value of a query (null when there is no row).
    Variant valor(const std::string& sql);
    int64_t conta(const std::string& tableAndWhere);  // SELECT COUNT(*) FROM <text>
    void exec(const std::string& sql) { db().execute(sql); }

    // An order head and tab written directly, without the service.
    void pedido(const std::string& nrVendaRest, const std::string& nrComanda,
                const std::string& dsComanda, const std::string& idStComanda = "1",
                const std::string& cdLoja = "01", const std::string& cdCliente = "C1",
                const std::string& cdConsumidor = "K1");
    void item(const std::string& nrVendaRest, const std::string& nrComanda, const std::string& nrItem,
              const Variant& status, double qt = 1, double preco = 10, const std::string& cdLoja = "01");
    void linhaPagamento(const std::string& nrVendaRest, const std::string& nrSeq,
                        const std::string& tipoMov, double valor, const std::string& cdTipoRece = "001");

    // The error text of a failure result ("" when the result is no failure).
    static std::string falha(const Variant& result);
    static std::string maiusculas(std::string s);

    test_support::ScriptedHost host_;
};

}  // namespace service_write_test
