#pragma once
// The host's sale screen as the desk calls it (VendaCons): the ten values
// name the order; the answer is a fresh result array whose element 0 is the
// host's action text: "" normally, "FECHA_SISTEMA" when the attendant closes
// the whole desk.
//
//   app::SaleContext till{"0001", "02", "002", "ATENDENTE01", log};
//   app::runVendaCons(connection, till, params, lastIndex, result, parentWidget);
#include "app/sale/sale_context.h"
#include "platform/db/database.h"

class QWidget;

namespace app {

// Opens the sale screen modally on the connection (opened when closed) and
// answers in `result` (10 elements). An order that cannot be read or takes
// no products is reported to the attendant and answers "" without a screen.
void runVendaCons(platform::db::Connection& db, const SaleContext& context,
                  const platform::VariantArray& params, int lastIndex, platform::Variant& result,
                  QWidget* parent = nullptr);

}  // namespace app
