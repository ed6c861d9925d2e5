/*
 * Hands out sequential numbers from the PROXIMOCODIGO table, where a row is identified by counter
 * name, branch and key and holds the last number given. The Prx methods check their arguments,
 * reserve one or more numbers with draw, and have format check the range and return the first as
 * zero-padded text. ReservedNumbers draws whole blocks and serves them from memory, going back to
 * the database only when a block runs out. AjustaContador lifts a counter to a number already in
 * use.
 */
#include "host/proxcodigo.h"

#include <cstdio>
#include <vector>

namespace host {

using platform::db::EDatabaseError;
using platform::db::Parameter;

namespace {

// Runs on SQLite (3.35 or later) and PostgreSQL alike.
constexpr const char* kDraw =
    "INSERT INTO PROXIMOCODIGO (NMCONTADOR, CDFILIAL, CDCHAVE, NRULTCODIGO) "
    "VALUES (:P_NMCONTADOR, :P_CDFILIAL, :P_CDCHAVE, :P_QTCODIGOS) "
    "ON CONFLICT (NMCONTADOR, CDFILIAL, CDCHAVE) "
    "DO UPDATE SET NRULTCODIGO = PROXIMOCODIGO.NRULTCODIGO + EXCLUDED.NRULTCODIGO "
    "RETURNING NRULTCODIGO";

// The CASE keeps the larger value, so a counter can go up but never back, which would hand out
// numbers twice.
constexpr const char* kRaise =
    "INSERT INTO PROXIMOCODIGO (NMCONTADOR, CDFILIAL, CDCHAVE, NRULTCODIGO) "
    "VALUES (:P_NMCONTADOR, :P_CDFILIAL, :P_CDCHAVE, :P_NRULTCODIGO) "
    "ON CONFLICT (NMCONTADOR, CDFILIAL, CDCHAVE) "
    "DO UPDATE SET NRULTCODIGO = CASE WHEN EXCLUDED.NRULTCODIGO > PROXIMOCODIGO.NRULTCODIGO "
    "THEN EXCLUDED.NRULTCODIGO ELSE PROXIMOCODIGO.NRULTCODIGO END";

// The three values that identify a counter row. Callers append the fourth parameter, whose name
// differs between kDraw and kRaise.
std::vector<Parameter> keyParams(const std::string& contador, const std::string& filial,
                                 const std::string& chave) {
    return {Parameter::text("P_NMCONTADOR", contador), Parameter::text("P_CDFILIAL", filial),
            Parameter::text("P_CDCHAVE", chave)};
}

// Names the counter for error texts; the key is left out when empty, as for counters kept per
// branch only.
std::string describe(const char* contador, const std::string& filial, const std::string& chave) {
    std::string s = std::string(contador) + " numbers of branch '" + filial + "'";
    if (!chave.empty()) s += " and key '" + chave + "'";
    return s;
}

void requireText(const std::string& value, const char* what, const char* operation) {
    if (value.empty()) throw EDatabaseError(std::string(operation) + ": the " + what + " is empty");
}

void requireCount(int quantidade, const char* operation) {
    if (quantidade < 1)
        throw EDatabaseError(std::string(operation) + ": the count must be at least 1, not " +
                             std::to_string(quantidade));
}

}  // namespace

// Reserves quantidade consecutive numbers and returns the first. Adding and reading back happen in
// one statement, so two tills drawing at once get separate ranges. With 10 stored, drawing 5
// stores 15 and returns 15 - 5 + 1 = 11, so the caller owns 11 to 15. A missing row is inserted
// with quantidade itself, which makes the first number 1.
int64_t TdtmQorProxCodigo::draw(const char* contador, const std::string& filial,
                                const std::string& chave, int64_t quantidade) {
    std::vector<Parameter> params = keyParams(contador, filial, chave);
    params.push_back(Parameter::integer("P_QTCODIGOS", quantidade));
    platform::db::ResultSet rs = connection_.query(kDraw, params);
    if (rs.rows.size() != 1 || rs.rows[0].empty() || rs.rows[0][0].isEmpty())
        throw EDatabaseError("the counter of " + describe(contador, filial, chave) +
                             " gave no value");
    int64_t last = rs.rows[0][0].asInteger();
    return last - quantidade + 1;
}

// Returns only the first number as text, but checks the whole range, since the caller counts on
// from it. With width 3 the limit is 1000: first 998 with 2 numbers ends at 999 and passes, with 3
// it ends at 1000 and throws.
std::string TdtmQorProxCodigo::format(int64_t first, int64_t quantidade, int width,
                                      const char* contador, const std::string& filial,
                                      const std::string& chave) const {
    // Ten to the power of width; int64_t holds this up to width 18.
    int64_t limit = 1;
    for (int i = 0; i < width; ++i) limit *= 10;
    if (first < 1 || first + quantidade - 1 >= limit)
        throw EDatabaseError("the " + describe(contador, filial, chave) + " are used up (" +
                             std::to_string(width) + " digits)");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(first));
    return buf;
}

std::string TdtmQorProxCodigo::PrxVendaRest(const std::string& filial) {
    requireText(filial, "branch", "PrxVendaRest");
    return format(draw(kVendaRest, filial, "", 1), 1, 10, kVendaRest, filial, "");
}

std::string TdtmQorProxCodigo::PrxComandaVen(const std::string& filial) {
    requireText(filial, "branch", "PrxComandaVen");
    return format(draw(kComandaVen, filial, "", 1), 1, 10, kComandaVen, filial, "");
}

// Numbers run separately for each till of a branch, because the till is the key.
std::string TdtmQorProxCodigo::PrxMovCaixa(const std::string& filial, const std::string& caixa,
                                           const platform::DateTime& /*abertura*/,
                                           int quantidade) {
    requireText(filial, "branch", "PrxMovCaixa");
    requireText(caixa, "till", "PrxMovCaixa");
    requireCount(quantidade, "PrxMovCaixa");
    return format(draw(kMovCaixa, filial, caixa, quantidade), quantidade, 10, kMovCaixa, filial,
                  caixa);
}

// Numbers start at 1 for each order and have three digits, so an order can draw at most 999.
std::string TdtmQorProxCodigo::PrxItemComanda(const std::string& filial, const std::string& venda,
                                              int quantidade) {
    requireText(filial, "branch", "PrxItemComanda");
    requireText(venda, "order", "PrxItemComanda");
    requireCount(quantidade, "PrxItemComanda");
    return format(draw(kItemComanda, filial, venda, quantidade), quantidade, 3, kItemComanda,
                  filial, venda);
}

// The key is year and month, such as "202403" for March 2024, so the numbering starts again at 1
// with each new month.
std::string TdtmQorProxCodigo::PrxDsComanda(const std::string& filial,
                                            const platform::DateTime& momento) {
    requireText(filial, "branch", "PrxDsComanda");
    char month[8];
    std::snprintf(month, sizeof month, "%04d%02d", momento.year() % 10000, momento.month());
    return format(draw(kDsComanda, filial, month, 1), 1, 10, kDsComanda, filial, month);
}

// Creates the row if it is missing. With 120 stored, an ultimo of 100 changes nothing, while 150
// is stored and the next single draw gives 151.
void TdtmQorProxCodigo::AjustaContador(platform::db::Connection& connection,
                                       const std::string& contador, const std::string& filial,
                                       const std::string& chave, int64_t ultimo) {
    std::vector<Parameter> params = keyParams(contador, filial, chave);
    params.push_back(Parameter::integer("P_NRULTCODIGO", ultimo));
    connection.execute(kRaise, params);
}

// Uses an empty key, as PrxVendaRest does, so blocks and single draws on the same counter and
// branch share one row and cannot overlap.
std::string ReservedNumbers::next(platform::db::Connection& connection, const char* contador,
                                  const std::string& filial) {
    requireText(filial, "branch", contador);
    Block& b = blocks_[{contador, filial}];
    TdtmQorProxCodigo numeracao(connection);
    if (b.next > b.last) {
        const int64_t first = numeracao.draw(contador, filial, "", kBlock);
        // Checks the whole new block before it is stored; if this throws, the old, used-up block
        // stays and the next call draws again.
        numeracao.format(first, kBlock, 10, contador, filial, "");  // fails when they are used up
        b = {first, first + kBlock - 1};
    }
    return numeracao.format(b.next++, 1, 10, contador, filial, "");
}

}  // namespace host
