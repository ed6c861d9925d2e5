#include "app/dialogs/message_dialogs.h"

#include "app/common/dialog_parts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

bool QtDialogs::showMessage(const std::string& text, int kind, bool defaultYes) {
    QMessageBox box(dialogParent());
    box.setText(QString::fromStdString(text));
    if (kind == 1) {
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Confirmação"));
        QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        box.setDefaultButton(defaultYes ? yes : no);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    switch (kind) {
        case 2:
            box.setIcon(QMessageBox::Warning);
            box.setWindowTitle(QStringLiteral("Atenção"));
            break;
        case 3:
            box.setIcon(QMessageBox::Critical);
            box.setWindowTitle(QStringLiteral("Erro"));
            break;
        default:
            box.setIcon(QMessageBox::Information);
            box.setWindowTitle(QStringLiteral("Aviso"));
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    execWithDetails(box, detailsFor ? detailsFor(box.text()) : QString());
    return true;
}

void QtDialogs::showMethodFailure(const std::string& functionName, const std::string& unitName,
                                  const std::string& detail, const std::string& text) {
    QMessageBox box(dialogParent());
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Erro"));
    box.setText(QString::fromStdString(text));
    box.setInformativeText(QStringLiteral("Função: %1\nUnidade: %2\nDetalhe: %3")
                               .arg(QString::fromStdString(functionName),
                                    QString::fromStdString(unitName),
                                    QString::fromStdString(detail)));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace app
