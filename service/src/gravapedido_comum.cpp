// Helpers shared by the order-writing functions.
#include "gravapedido_comum.h"

#include <stdexcept>

#include "host/consiste.h"

namespace service::escrita {

// Gives the order-writing functions one way to load packets, bind values, run statements and guard
// a transaction. Values travel as a Binds list through executa or abre into liga, which sets the
// parameters of a shared statement. Failures are thrown for the caller to turn into text with
// textoDaFalha.
Connection& conexao() { return service::instance().adcVendas; }

void carregaBuffer(ClientDataSet& buffer, const Variant& packet) {
    if (packet.isEmpty()) {
        buffer.close();
        return;
    }
    buffer.setData(packet.asPacket());
}

std::string campoTexto(ClientDataSet& buffer, const std::string& field) {
    if (!buffer.active())
        throw platform::EDataSetError(buffer.name + ": nenhum dado recebido (campo " + field + ")");
    // The field is looked up before the empty test, so a wrong field name fails even when the
    // buffer has no rows.
    platform::Field& f = buffer.fieldByName(field);
    return buffer.isEmpty() ? std::string() : f.asString();
}

std::string textoDaFalha(const std::exception& e) {
    const std::string texto = e.what();
    // A fixed text stands in for an empty message because several callers return an empty text on
    // success.
    return texto.empty() ? std::string("Falha sem descrição.") : texto;
}

DateTime comoDataHora(const Variant& v) {
    if (v.isEmpty()) return DateTime();
    if (v.isText()) return DateTime::fromIso(v.asString());
    return v.asDateTime();
}

namespace {
void liga(platform::db::Parameters& params, const Binds& binds) {
    // Statements are reused between calls, so old values are cleared first; a parameter left out
    // of the list must not keep the value of an earlier run.
    params.clearValues();
    for (const auto& [nome, valor] : binds) {
        platform::db::Parameter& p = params.paramByName(nome);
        switch (valor.tipo) {
            case Valor::Tipo::Texto:
                p.setAsString(valor.texto);
                break;
            case Valor::Tipo::Numero:
                p.setAsFloat(valor.numero);
                break;
            case Valor::Tipo::DataHora:
                p.setAsDateTime(valor.dataHora);
                break;
            case Valor::Tipo::Nulo:
                p.setNull();
                break;
        }
    }
}
}  // namespace

int64_t executa(Command& command, const Binds& binds) {
    liga(command.parameters(), binds);
    return command.execute();
}

void abre(Query& query, const Binds& binds) {
    query.close();
    liga(query.parameters(), binds);
    query.open();
}

std::string numeroComZeros(int64_t numero, int largura) {
    return host::Ajusta(std::to_string(numero), largura);
}

TransacaoDireta::TransacaoDireta() = default;

TransacaoDireta::~TransacaoDireta() { rollback(); }

void TransacaoDireta::begin() {
    conexao().beginTrans();
    // Set only after beginTrans returns, so a failed begin leaves the guard with nothing to roll
    // back.
    aberta_ = true;
}

void TransacaoDireta::commit() {
    conexao().commitTrans();
    // If commitTrans throws, the flag stays true and the later rollback still takes place.
    aberta_ = false;
}

void TransacaoDireta::rollback() noexcept {
    if (!aberta_) return;
    // Cleared before the attempt, so the destructor does not roll back a second time after a
    // handler already did.
    aberta_ = false;
    try {
        conexao().rollbackTrans();
    } catch (...) {
        // The connection is gone; the server drops the transaction with it.
    }
}

}  // namespace service::escrita
