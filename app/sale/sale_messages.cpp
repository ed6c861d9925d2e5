#include "app/sale/sale_messages.h"

#include <QMessageBox>
#include <QPushButton>

#include "host/services.h"

namespace app {

bool askSale(const QString& text) {
    return host::dialogs().showMessage(text.toStdString(), 1, false);
}

void warnSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 2, false); }

void refuseSale(const QString& text) { host::dialogs().showMessage(text.toStdString(), 3, false); }

void failSale(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Venda"), text, QMessageBox::NoButton,
                    parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* more = details.isEmpty()
                            ? nullptr
                            : box.addButton(QStringLiteral("Detalhes"), QMessageBox::HelpRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    if (more && box.clickedButton() == more) {
        // Shown once more with the details in place of the button.
        box.removeButton(more);
        box.setInformativeText(details);
        box.exec();
    }
}

}  // namespace app
