#include "app/sale/sale_messages.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/common/dialog_parts.h"
#include "host/services.h"

namespace app {

bool askSale(const QString& text) {
    return host::dialogs().showMessage(text.toStdString(), 1, false);
}

void warnSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 2, false); }

void refuseSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 3, false); }

void failSale(QWidget* parent, const QString& text, const QString& details) {
    DetailsMessageBox box(QMessageBox::Critical, QStringLiteral("Venda"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

}  // namespace app
