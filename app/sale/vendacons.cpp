#include "app/sale/vendacons.h"

#include "app/sale/sale_dialog.h"
#include "platform/data/utf8.h"

namespace app {

namespace {

std::string valueAt(const platform::VariantArray& params, int lastIndex, int i) {
    if (i > lastIndex || static_cast<size_t>(i) >= params.size()) return {};
    return params[static_cast<size_t>(i)].asString();
}

}  // namespace

SaleRequest SaleRequest::fromParams(const platform::VariantArray& params, int lastIndex) {
    SaleRequest r;
    r.nrVendaRest = valueAt(params, lastIndex, 0);
    r.dsComanda = valueAt(params, lastIndex, 1);
    r.cdCliente = valueAt(params, lastIndex, 2);
    r.nrComanda = valueAt(params, lastIndex, 4);
    r.tipoVenda = valueAt(params, lastIndex, 6);
    r.cdConsumidor = valueAt(params, lastIndex, 7);
    r.idRetBalLoja = valueAt(params, lastIndex, 9);
    return r;
}

std::string SaleRequest::idOrigemVenda() const {
    return tipoVenda == "D" ? "DLV" : platform::utf8::left(tipoVenda, 7);
}

void runVendaCons(platform::db::Connection& db, const SaleContext& context,
                  const platform::VariantArray& params, int lastIndex, platform::Variant& result,
                  QWidget* parent) {
    SaleDialog dialog(db, context, SaleRequest::fromParams(params, lastIndex), parent);
    const std::string action = dialog.run();
    result = platform::Variant::array(10);
    result[0] = platform::Variant(action);
}

}  // namespace app
