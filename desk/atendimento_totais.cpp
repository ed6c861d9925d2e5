// Fulfilment mode, delivery fee and totals: the order value and the total
// shown for the current order.
#include "desk/screen_read.h"
#include "desk/tfrmpedido.h"

namespace desk {

void TfrmPedido::PreencheTotal(double valor) {
    FVrTotal = valor + FVrTaxaEntrega - FVrDesconto;
    lblMensagemValorTotal->setCaption(screen::currencyText(FVrTotal));
    lblValorPedido->setCaption(screen::currencyText(valor));
}

// The fulfilment-mode boxes are not built yet.
void TfrmPedido::imgRetBalcClick() {}

void TfrmPedido::imgComeLocalClick() {}

}  // namespace desk
