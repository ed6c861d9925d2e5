#pragma once
// Helpers shared by the order-writing functions of the data service: engine
// texts, packet buffers, guarded transactions and statement runners.
#include <exception>
#include <vector>
#include <string>
#include <utility>

#include "platform/data/clientdataset.h"
#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/rdmvendas.h"

namespace service::escrita {

using platform::ClientDataSet;
using platform::DataPacket;
using platform::DateTime;
using platform::Variant;
using platform::db::Command;
using platform::db::Connection;
using platform::db::Engine;
using platform::db::Query;

// The data service's connection.
Connection& conexao();

// Loads a packet handed in by a caller into a buffer. A missing packet
// (unassigned or null) leaves the buffer closed, so reading a field fails.
void carregaBuffer(ClientDataSet& buffer, const Variant& packet);

// A field of the buffer's current row as text (empty on an empty buffer);
// fails naming the field when the buffer has no such field.
std::string campoTexto(ClientDataSet& buffer, const std::string& field);

// The message of a caught failure.
std::string textoDaFalha(const std::exception& e);

// A value read from a result column as a date-time, whether the engine hands
// it back as a date-time or as stored text.
DateTime comoDataHora(const Variant& v);

// A parameter value to bind.
struct Valor {
    enum class Tipo { Texto, Numero, DataHora, Nulo };
    Tipo tipo = Tipo::Nulo;
    std::string texto;
    double numero = 0;
    DateTime dataHora;

    Valor(const std::string& t) : tipo(Tipo::Texto), texto(t) {}
    Valor(const char* t) : tipo(Tipo::Texto), texto(t) {}
    static Valor num(double n) { Valor v; v.tipo = Tipo::Numero; v.numero = n; return v; }
    static Valor data(const DateTime& d) { Valor v; v.tipo = Tipo::DataHora; v.dataHora = d; return v; }
    static Valor nulo() { return Valor(); }

private:
    Valor() = default;
};
using Binds = std::vector<std::pair<std::string, Valor>>;

// Runs an insert, update or delete of the data module with these values (every
// other parameter null); rows affected.
int64_t executa(Command& command, const Binds& binds);
// Closes and reopens a query of the data module with these values.
void abre(Query& query, const Binds& binds);

// A transaction begun directly on the connection. The guard rolls back only a
// transaction that this object began: a failure to begin (one already open)
// must not undo the work of whoever opened it.
class TransacaoDireta {
public:
    TransacaoDireta();
    ~TransacaoDireta();
    TransacaoDireta(const TransacaoDireta&) = delete;
    TransacaoDireta& operator=(const TransacaoDireta&) = delete;
    void begin();
    void commit();
    void rollback() noexcept;

private:
    bool aberta_ = false;
};

// A counter as a fixed-width text with leading zeros ("0000000008").
std::string numeroComZeros(int64_t numero, int largura);

// Payment lines: every line of the order is removed, then the buffer's rows
// are written as lines "0000000001" upward.
void gravaLinhasPagamento(ClientDataSet& linhas, const std::string& filial, const std::string& pedido,
                          const std::string& cliente, const std::string& consumidor,
                          const std::string& caixa);

}  // namespace service::escrita
