#pragma once
// The data service as a till uses it: created and connected to a database,
// then freed. Shared by the test fixture and the worker processes.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/db/database.h"

namespace service_write_test {

// The desk's tables in an empty database.
void preparaBanco(platform::db::Connection& db);
// Creates rdmVendas connected to the database of the connection string.
void abreServico(const std::string& connectionString);
void fechaServico();

// The nine address fields that order recording and re-addressing read.
platform::DataPacket endereco(const std::string& rua = "Rua das Flores", const std::string& numero = "120");

// Payment lines of an order as setRecebimento takes them: kind and amount of
// each line, payment type "001", the card field given.
platform::DataPacket linhasDlv(const std::vector<std::pair<const char*, double>>& linhas,
                               const std::string& cartao = "");

// One movement of a credit purchase (setGravaCompCred).
struct Mov {
    Mov(double v, std::string ds = {}, std::string dep = {}) : valor(v), dsOpe(std::move(ds)), depCheque(std::move(dep)) {}
    double valor;
    std::string dsOpe;
    std::string depCheque;  // empty: no deposit date
    std::string cartao = "4111991234";
    std::string dsMovimento = "Crédito";
};
platform::DataPacket movimentos(const std::vector<Mov>& ms);

}  // namespace service_write_test
