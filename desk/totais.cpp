// The order value and total shown for the current order.
#include "desk/leitura_tela.h"
#include "desk/tfrmpedido.h"

namespace desk {

void TfrmPedido::PreencheTotal(double valor) {
    FVrTotal = valor + FVrTaxaEntrega - FVrDesconto;
    lblMensagemValorTotal->setCaption(tela::valorMoeda(FVrTotal));
    lblValorPedido->setCaption(tela::valorMoeda(valor));
}

}  // namespace desk
