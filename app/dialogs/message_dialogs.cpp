#include "app/dialogs/message_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/common/dialog_parts.h"
#include "host/failure.h"

namespace app {

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

bool QtDialogs::showMessage(const std::string& text, int kind, bool defaultYes) {
    if (kind != 1) {
        // One "OK"; a device failure the host knows more of gets "Detalhes".
        const QString details = detailsFor ? detailsFor(QString::fromStdString(text)) : QString();
        showFailure(text, details.toStdString(), kind);
        return true;
    }
    QMessageBox box(dialogParent());
    box.setText(QString::fromStdString(text));
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Confirmação"));
    QPushButton* yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    box.setDefaultButton(defaultYes ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::showMethodFailure(const std::string& functionName, const std::string& unitName,
                                  const std::string& detail, const std::string& text) {
    showFailure(host::failureSentence(functionName, text),
                host::methodFailureDetails(functionName, unitName, detail, text), 3);
}

void QtDialogs::showFailure(const std::string& sentence, const std::string& details, int kind) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title = QStringLiteral("Aviso");
    switch (kind) {
        case 2:
            icon = QMessageBox::Warning;
            title = QStringLiteral("Atenção");
            break;
        case 3:
            icon = QMessageBox::Critical;
            title = QStringLiteral("Erro");
            break;
    }
    showOkMessage(icon, title, QString::fromStdString(sentence), dialogParent(),
                  QString::fromStdString(details));
}

}  // namespace app
