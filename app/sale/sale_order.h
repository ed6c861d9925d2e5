#pragma once
// The order tab the sale screen adds products to: its items as recorded
// (ITCOMANDAVEN), and the write of new lines.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace app {

struct SaleOrderKey {
    std::string cdFilial;     // branch of the till
    std::string nrVendaRest;  // order
    std::string nrComanda;    // tab
};

// The tab as recorded in COMANDAVEN.
struct SaleTab {
    bool found = false;
    std::string cdLoja;       // store that processes the order
    std::string dsComanda;    // "DLV_..." / "ENC_..."
    std::string idStComanda;  // order status
};

// One line of the order: recorded (item number set) or typed on the screen
// and not yet confirmed (no item number).
struct SaleLine {
    std::string item;  // NRPRODCOMVEN; empty while not confirmed
    std::string cdProduto;
    std::string nmProduto;  // the typed description of a generic product, else the name
    double quantidade = 0;
    double preco = 0;        // unit price
    double adicional = 0;    // unit price addition (VRPRECCLCOMVEN)
    std::string observacao;  // remark, "sem cebola"
    std::string status;      // IDSTPRCOMVEN; "1" for a line not yet confirmed

    bool confirmed() const { return !item.empty(); }
    bool cancelled() const { return status == "6"; }
    // Quantity times unit price (with its addition), cut to two decimals.
    double total() const;
};

// The write was refused for a reason the attendant can act on (the text says it).
class SaleRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The tab's key as the parameters P_CDFILIAL, P_NRVENDAREST and P_NRCOMANDA.
std::vector<platform::db::Parameter> keyParams(const SaleOrderKey& key);

// Order statuses that take new products: pending, in production, produced.
bool acceptsItems(const std::string& idStComanda);
// Text of an item status for the attendant.
std::string itemStatusText(const SaleLine& line);

SaleTab readTab(platform::db::Connection& db, const SaleOrderKey& key);
// The tab's items, by item number.
std::vector<SaleLine> readItems(platform::db::Connection& db, const SaleOrderKey& key);
// Sum of the totals of the lines that are not cancelled, in whole cents.
double orderTotal(const std::vector<SaleLine>& lines);

// Writes the lines as items of the tab, status "1", with consecutive item
// numbers drawn from the numbering service for the order, all in one
// transaction: every line or none. Returns the item numbers, in line order.
// SaleRefused when the tab is gone or no longer takes products; any database
// failure is rethrown after the rollback.
std::vector<std::string> writeLines(platform::db::Connection& db, const SaleOrderKey& key,
                                    const std::string& cdLoja, const std::string& idOrigemVenda,
                                    const std::vector<SaleLine>& lines);

}  // namespace app
