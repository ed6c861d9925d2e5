// The toolkit shared by the writing functions.
#include "shared_writes.h"

#include <stdexcept>

#include "host/consiste.h"

namespace service::writes {

// Turns incoming packets and result values into the text, dates and named parameters that write
// statements take. A packet goes through loadBuffer first; fieldText then reads the buffer,
// directly or by way of tabAddress. requireOrder looks an order up by the parameters of orderKey
// and throws if there is none, so it belongs before the first write.
Connection& connection() { return service::instance().adcVendas; }

void loadBuffer(ClientDataSet& buffer, const Variant& packet) {
    if (packet.isEmpty()) {
        buffer.close();
        return;
    }
    buffer.setData(packet.asPacket());
}

std::string fieldText(ClientDataSet& buffer, const std::string& field) {
    if (!buffer.active())
        throw platform::EDataSetError(buffer.name + ": nenhum dado recebido (campo " + field + ")");
    // Looked up before the check for rows, so a wrong field name fails even on an empty buffer.
    platform::Field& f = buffer.fieldByName(field);
    return buffer.isEmpty() ? std::string() : f.asString();
}

DateTime asDateTime(const Variant& v) {
    if (v.isEmpty()) return DateTime();
    if (v.isText()) return DateTime::fromIso(v.asString());
    return v.asDateTime();
}

// The last four columns read fields of other names, such as P_NRENDECONSCOMAN from NRENDECONS.
service::Values tabAddress(ClientDataSet& address) {
    return {Parameter::text("P_CDPAIS", fieldText(address, "CDPAIS")),
            Parameter::text("P_SGESTADO", fieldText(address, "SGESTADO")),
            Parameter::text("P_CDMUNICIPIO", fieldText(address, "CDMUNICIPIO")),
            Parameter::text("P_NRCEPCONSCOMAND", fieldText(address, "NRCEPCONSCOMAND")),
            Parameter::text("P_CDBAIRRO", fieldText(address, "CDBAIRRO")),
            Parameter::text("P_DSENDECONSCOMAN", fieldText(address, "DSENDECONS")),
            Parameter::text("P_DSCOMPLENDCOCOM", fieldText(address, "DSCOMPLENDECONS")),
            Parameter::text("P_DSREFENDCONSCOM", fieldText(address, "DSREFENDECONS")),
            Parameter::text("P_NRENDECONSCOMAN", fieldText(address, "NRENDECONS"))};
}

service::Values orderKey(const std::string& filial, const std::string& pedido) {
    return {Parameter::text("P_CDFILIAL", filial), Parameter::text("P_NRVENDAREST", pedido)};
}

void requireOrder(const std::string& filial, const std::string& pedido) {
    Connection& c = connection();
    // FOR KEY SHARE makes another transaction's delete of this row wait but lets updates of its
    // non-key columns through. Outside a transaction the lock would end with the statement. SQLite
    // has no such clause.
    const std::string sql =
        std::string("SELECT NRVENDAREST FROM VENDAREST"
                    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST") +
        (c.engine() == Engine::PostgreSQL ? " FOR KEY SHARE" : "");
    if (c.query(sql, orderKey(filial, pedido)).rows.empty())
        throw std::runtime_error("O pedido " + pedido + " da filial " + filial +
                                 " não existe; nenhum pagamento foi gravado.");
}

std::string zeroPadded(int64_t number, int width) {
    return host::Ajusta(std::to_string(number), width);
}

}  // namespace service::writes
