// Order changes and item cancellation: not built yet; the handlers do nothing.
#include "desk/tfrmpedido.h"

namespace desk {

void TfrmPedido::dxfAlterarPedidoClick() {}

void TfrmPedido::dxfCancelarProdutoClick() {}

}  // namespace desk
