/*
 * Hands the sale screen's texts to the host's dialog, with the second argument setting the kind of
 * message, and keeps the answer only for questions; failures use a Qt message box.
 */
#include "app/sale/sale_messages.h"

#include "app/common/dialog_parts.h"
#include "host/services.h"

namespace app {

bool askSale(const QString& text) {
    return host::dialogs().showMessage(text.toStdString(), 1, false);
}

void warnSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 2, false); }

void refuseSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 3, false); }

void failSale(QWidget* parent, const QString& text, const QString& details) {
    showOkMessage(QMessageBox::Critical, QStringLiteral("Venda"), text, parent, details);
}

}  // namespace app
