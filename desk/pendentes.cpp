// Handlers of the behaviour areas that are not built yet. Each is wired to
// its control or event by the frame and does nothing here: no message, no
// change. The area that builds a handler moves it out of this file into its
// own source group.
#include "desk/tfrmpedido.h"

namespace desk {

// --- NOT YET BUILT: consumer identification
void TfrmPedido::edtTelefoneChange() {}
void TfrmPedido::edtTelefoneKeyPress(QChar&) {}
void TfrmPedido::dxfTelefoneClick() {}
bool TfrmPedido::ValidaConsumidor(const std::string&, const std::string&, const std::string&) {
    return false;
}

// --- NOT YET BUILT: order history panel
void TfrmPedido::CarregaPedidos(const std::string&, const std::string&) {}

void TfrmPedido::cdsHistoricoVendasAfterScroll() {}

void TfrmPedido::dtsHistoricoVendasDataChange() {}

void TfrmPedido::dtsHistItemVendasDataChange() {}

void TfrmPedido::dbgHistoricoColEnter() {}

void TfrmPedido::dbgHistoricoItensColEnter() {}

void TfrmPedido::dbgHistoricoDrawColumnCell(QPainter*, const QStyleOptionViewItem&,
                                            const QModelIndex&) {}

void TfrmPedido::dbgHistoricoItensDrawColumnCell(QPainter*, const QStyleOptionViewItem&,
                                                 const QModelIndex&) {}

void TfrmPedido::dxfRolaCimaClick() {}

void TfrmPedido::dxfRolaBaixoClick() {}

void TfrmPedido::dxfHistoricoPedidosClick() {}

std::string TfrmPedido::cdsHistoricoVendasIDSTCOMANDAGetText(const platform::Field& f) {
    return f.asString();
}

std::string TfrmPedido::cdsHistoricoVendasDSCOMANDAGetText(const platform::Field& f) {
    return f.asString();
}

std::string TfrmPedido::cdsHistoricoVendasIDORGCMDVENDAGetText(const platform::Field& f) {
    return f.asString();
}

std::string TfrmPedido::cdsHistItemVendasIDSTPRCOMVENGetText(const platform::Field& f) {
    return f.asString();
}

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

void TfrmPedido::PreencheMovCaixa() {}

// --- NOT YET BUILT: consumer search, registration and data check
void TfrmPedido::dxfPesqConsClick() {}

void TfrmPedido::sbtNovoConsClick() {}

void TfrmPedido::sbtEditarConsumidorClick() {}

}  // namespace desk
