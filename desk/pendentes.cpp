// Handlers of the behaviour areas that are not built yet. Each is wired to
// its control or event by the frame and does nothing here: no message, no
// change. The area that builds a handler moves it out of this file into its
// own source group.
#include "desk/tfrmpedido.h"

namespace desk {

// --- NOT YET BUILT: new order
void TfrmPedido::dxfNovoPedidoClick() {}

void TfrmPedido::dbgHistoricoDblClick() {}

void TfrmPedido::PreencheOrigensPedidos() {}

// --- NOT YET BUILT: order changes and cancellation
void TfrmPedido::dxfAlterarPedidoClick() {}

void TfrmPedido::dxfCancelarProdutoClick() {}

// --- NOT YET BUILT: delivery address
void TfrmPedido::sbtEndEntregaClick() {}

void TfrmPedido::sbtHistoricoEnderecoClick() {}

// --- NOT YET BUILT: fulfilment mode, delivery fee and totals
void TfrmPedido::imgRetBalcClick() {}

void TfrmPedido::imgComeLocalClick() {}

// --- NOT YET BUILT: delivery date and scheduled orders
void TfrmPedido::dxfDataEntregaClick() {}

void TfrmPedido::sbtDataEncomendaClick() {}

void TfrmPedido::blbOkClick() {}

void TfrmPedido::blbSairClick() {}

// --- NOT YET BUILT: payment
void TfrmPedido::dxfRecebimentoClick() {}

}  // namespace desk
