#pragma once
// What the sale screen is opened with: the till it runs on (from the host)
// and the order it adds products to (from the caller's ten values).
#include <functional>
#include <string>

#include "platform/data/variant.h"

namespace app {

// The host's till.
struct SaleContext {
    std::string cdFilial;    // branch of the till: whose catalogue and prices, whose order
    std::string cdLoja;      // store of the till; items take the tab's store when it has one
    std::string cdCaixa;     // till, for the log
    std::string cdOperador;  // operator, for the log
    // The host's log (a line per write or failure); may be empty.
    std::function<void(const std::string&)> log;
};

// The caller's ten values (index: meaning).
struct SaleRequest {
    std::string nrVendaRest;   // 0 order number
    std::string dsComanda;     // 1 order description
    std::string cdCliente;     // 2 client of the consumer
    std::string nrComanda;     // 4 tab number
    std::string tipoVenda;     // 6 kind of sale: "D" delivery
    std::string cdConsumidor;  // 7 consumer
    std::string idRetBalLoja;  // 9 fulfilment mode: "N" delivery, "S" pickup, "C" eat in

    static SaleRequest fromParams(const platform::VariantArray& params, int lastIndex);
    // Sale origin written on the items (IDORIGEMVENDA): "DLV" for a delivery.
    std::string idOrigemVenda() const;
};

// The host's action text that closes the whole desk.
constexpr const char* kFechaSistema = "FECHA_SISTEMA";

}  // namespace app
