#pragma once
// The data service as a till uses it: created and connected to a database,
// then freed. Shared by the test fixture and the worker processes.
#include <string>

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

}  // namespace service_write_test
