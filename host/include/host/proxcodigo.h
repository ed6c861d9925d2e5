#pragma once
// The numbering service: order, tab, item, cash-movement and description
// numbers drawn from counter rows (table PROXIMOCODIGO) on the caller's
// connection. Each draw is one statement that inserts the counter or adds to
// it and returns the new value, so two tills never receive the same number:
// on SQLite the write lock serialises the statement, on PostgreSQL the
// counter row's lock does (held to the end of the caller's transaction when
// one is open). ReservedNumbers hands out numbers of blocks drawn so.
#include <cstdint>
#include <map>
#include <string>

#include "platform/data/datetime.h"
#include "platform/db/database.h"

namespace host {

class TdtmQorProxCodigo {
public:
    explicit TdtmQorProxCodigo(platform::db::Connection& connection) : connection_(connection) {}

    // Counter names (column NMCONTADOR) and their keys (CDCHAVE).
    static constexpr const char* kVendaRest = "VENDAREST";    // per branch
    static constexpr const char* kComandaVen = "COMANDAVEN";  // per branch
    static constexpr const char* kMovCaixa = "MOVCAIXA";      // per branch and till
    static constexpr const char* kItemComanda = "ITCOMANDAVEN";  // per branch and order
    static constexpr const char* kDsComanda = "DSCOMANDA";    // per branch and month (yyyymm)

    // Next order number of the branch, ten digits with leading zeros.
    std::string PrxVendaRest(const std::string& filial);
    // Next tab number of the branch, ten digits.
    std::string PrxComandaVen(const std::string& filial);
    // First of `quantidade` consecutive movement numbers of the branch's till,
    // ten digits. The numbers run on across openings of the till, so the
    // opening moment does not take part in the key.
    std::string PrxMovCaixa(const std::string& filial, const std::string& caixa,
                            const platform::DateTime& abertura, int quantidade);
    // First of `quantidade` consecutive item numbers of the order, three digits.
    std::string PrxItemComanda(const std::string& filial, const std::string& venda, int quantidade);
    // Next description number of the branch in the month of `momento`, ten
    // digits; it starts again at 1 every month.
    std::string PrxDsComanda(const std::string& filial, const platform::DateTime& momento);

    // Raises a counter so that the next number drawn is above `ultimo`; a
    // counter already higher keeps its value. For data loads that write
    // numbered rows themselves.
    static void AjustaContador(platform::db::Connection& connection, const std::string& contador,
                               const std::string& filial, const std::string& chave,
                               int64_t ultimo);

private:
    friend class ReservedNumbers;
    // Adds `quantidade` to the counter and returns the first number of the run.
    int64_t draw(const char* contador, const std::string& filial, const std::string& chave,
                 int64_t quantidade);
    std::string format(int64_t first, int64_t quantidade, int width, const char* contador,
                       const std::string& filial, const std::string& chave) const;

    platform::db::Connection& connection_;
};

// Order and tab numbers reserved by one till in blocks, so that most orders
// draw nothing from the database: a block is taken from the counter by one
// statement, and its numbers are handed out in order, ten digits each.
// Outside a transaction that statement commits at once, so no till waits on
// the counter's row; inside one the block goes back with a rollback, and the
// caller must then clear() what it holds. Numbers of a block not handed out
// when the till disconnects (clear()) or closes are never used: gaps, never
// repeats.
class ReservedNumbers {
public:
    static constexpr int kBlock = 20;

    // The next number of a per-branch counter (kVendaRest, kComandaVen).
    std::string next(platform::db::Connection& connection, const char* contador,
                     const std::string& filial);
    void clear() { blocks_.clear(); }

private:
    struct Block {
        int64_t next = 1, last = 0;
    };
    std::map<std::pair<std::string, std::string>, Block> blocks_;
};

}  // namespace host
