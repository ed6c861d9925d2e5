/*
 * Turns the host's positional parameters into a SaleRequest, runs the sale dialog on it and hands
 * back the action text the dialog ends with.
 */
#include "app/sale/vendacons.h"

#include "app/common/host_params.h"
#include "app/sale/sale_dialog.h"
#include "platform/data/utf8.h"

namespace app {

// The numbers are the host's fixed positions; 3, 5 and 8 are not read.
SaleRequest SaleRequest::fromParams(const platform::VariantArray& params, int lastIndex) {
    SaleRequest r;
    r.nrVendaRest = paramText(params, lastIndex, 0);
    r.dsComanda = paramText(params, lastIndex, 1);
    r.cdCliente = paramText(params, lastIndex, 2);
    r.nrComanda = paramText(params, lastIndex, 4);
    r.tipoVenda = paramText(params, lastIndex, 6);
    r.cdConsumidor = paramText(params, lastIndex, 7);
    r.idRetBalLoja = paramText(params, lastIndex, 9);
    return r;
}

std::string SaleRequest::idOrigemVenda() const {
    // Only "D" is translated; another type is cut to its first seven characters.
    return tipoVenda == "D" ? "DLV" : platform::utf8::left(tipoVenda, 7);
}

void runVendaCons(platform::db::Connection& db, const SaleContext& context,
                  const platform::VariantArray& params, int lastIndex, platform::Variant& result,
                  QWidget* parent) {
    SaleDialog dialog(db, context, SaleRequest::fromParams(params, lastIndex), parent);
    const std::string action = dialog.run();
    // Replaced only after the dialog has ended, so an exception leaves the caller's value
    // untouched.
    result = platform::Variant::array(10);
    result[0] = platform::Variant(action);
}

}  // namespace app
