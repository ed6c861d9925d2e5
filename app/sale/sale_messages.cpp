#include "app/sale/sale_messages.h"

#include <QMessageBox>
#include <QPushButton>

namespace app {

namespace {

constexpr const char* kTitle = "Venda";

}  // namespace

bool askSale(QWidget* parent, const QString& text, bool defaultYes) {
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kTitle), text, QMessageBox::NoButton,
                    parent);
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void noticeSale(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kTitle), text, QMessageBox::NoButton,
                    parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void failSale(QWidget* parent, const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kTitle), text, QMessageBox::NoButton,
                    parent);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* more =
        details.isEmpty() ? nullptr : box.addButton(QStringLiteral("Detalhes"), QMessageBox::HelpRole);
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
