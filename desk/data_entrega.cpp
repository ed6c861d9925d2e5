// Delivery date and scheduled orders: the time box as the commands read it.
// The commands of this area are not built yet; their handlers do nothing.
#include <QLineEdit>

#include "desk/tfrmpedido.h"

namespace desk {

std::string TfrmPedido::horaEncomenda() const {
    // The box keeps the colon; untyped digit places read as blanks.
    const QString shown = edtHoraEncomenda->displayText();
    std::string out;
    for (QChar c : shown) out += (c == QLatin1Char('_')) ? ' ' : c.toLatin1();
    return out;
}

void TfrmPedido::dxfDataEntregaClick() {}

void TfrmPedido::sbtDataEncomendaClick() {}

void TfrmPedido::blbOkClick() {}

void TfrmPedido::blbSairClick() {}

}  // namespace desk
