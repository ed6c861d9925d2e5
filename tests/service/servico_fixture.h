#pragma once
// Fixture of the data-service read tests: a fresh database of the engine with
// the desk's schema, and rdmVendas connected to it through the connection
// settings. Rows are written directly with insere().
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/exports.h"
#include "service/rdmvendas.h"
#include "support/db_test.h"

namespace service_test {

using platform::DataPacket;
using platform::DateTime;
using platform::Variant;

using Valores = std::vector<std::pair<std::string, Variant>>;

class ServiceTest : public test_support::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One row; date-times bind as date-times, numbers as numbers, the rest as text.
    void insere(const std::string& tabela, const Valores& valores);
    void exec(const std::string& sql) { db().execute(sql); }

    // Branch "0001" with store "01", the places of one district ("B1", fee
    // 5.5, time "0030") and client "C1" served at the branch.
    void filialBase();
    // A consumer of the client with the district's address.
    void consumidor(const std::string& cliente, const std::string& codigo, const std::string& nome,
                    const std::string& situacao, const std::string& telefone);
    // An order head with one tab of branch "0001", store "01".
    void pedido(const std::string& nrVendaRest, const std::string& nrComanda,
                const std::string& dsComanda, const DateTime& abertura,
                const std::string& status = "1", const std::string& cliente = "C1",
                const std::string& consumidor = "K1");
    // An item of tab nrComanda of the order; an empty variant stores null.
    void item(const std::string& nrVendaRest, const std::string& nrComanda, const std::string& nr,
              const Variant& qt, const Variant& preco, const Variant& acrescimoPreco,
              const Variant& desconto, const Variant& acrescimo, const Variant& status);

    // The failure text of a result that should be a packet ("" when it is none).
    static std::string falha(const Variant& result);
    // The texts of one column of a packet, as a set.
    static std::multiset<std::string> coluna(const DataPacket& p, const std::string& campo);
};

}  // namespace service_test
