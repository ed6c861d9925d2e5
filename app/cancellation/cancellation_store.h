#pragma once
// The data of item cancellation: the order's tab and lines, the reasons the
// host keeps (MOTIVOCANC) and the cancellation itself. A cancelled line keeps
// its row with status "6"; lines are never deleted. Each cancelled line gets a
// record in ITCANCCOMANDA (reason, who cancelled, who authorised, when).
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sale/sale_order.h"
#include "platform/db/database.h"

namespace app::cancellation {

struct CancelTab {
    bool found = false;
    SaleOrderKey key;
    std::string dsComanda;
    std::string idStComanda;
};

// The tab of the branch with that number; among several (never expected),
// the one with the description.
CancelTab findTab(platform::db::Connection& db, const std::string& cdFilial,
                  const std::string& nrComanda, const std::string& dsComanda);

struct Reason {
    std::string code;  // CDMOTIVOCANC
    std::string text;  // DSMOTIVOCANC
};
// The active reasons, in their order.
std::vector<Reason> readReasons(platform::db::Connection& db);

struct CancelRequest {
    std::string item;  // NRPRODCOMVEN of a line that is not cancelled
    double quantity = 0;  // more than 0, at most the line's quantity
};

struct CancelledBy {
    std::string cdOperador;   // the operator at the till
    std::string cdOperAutor;  // who authorised (the same when the operator holds the right)
};

// The request cannot be carried out; what() says why, for the attendant.
class CancellationRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Order statuses whose lines may be cancelled: pending, in production, produced.
bool acceptsCancellation(const std::string& idStComanda);

// Cancels the lines, all in one transaction: every request or none. A whole
// line takes status "6". Part of a line is split off: the line keeps the rest
// of its quantity, and the cancelled quantity becomes a new line with status
// "6" and a new item number from the numbering service (its discount and
// surcharge shared out by quantity, to the cent). The tab's status then
// follows its items, as the data service's setStatusPedidos sets it.
// Returns the item numbers of the lines that now have status "6".
// CancellationRefused for a tab or line that no longer allows it; a database
// failure is rethrown after the rollback.
std::vector<std::string> cancelLines(platform::db::Connection& db, const SaleOrderKey& key,
                                     const std::vector<CancelRequest>& requests,
                                     const Reason& reason, const CancelledBy& by);

}  // namespace app::cancellation
