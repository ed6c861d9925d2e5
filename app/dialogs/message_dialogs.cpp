#include "app/dialogs/message_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>

#include "host/failure.h"

namespace app {

QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

bool QtDialogs::showMessage(const std::string& text, int kind, bool defaultYes) {
    if (kind != 1) {
        showFailure(text, {}, kind);  // one "OK"; no detail, so no "Detalhes"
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
    showFailure(host::failureSentence(functionName),
                host::methodFailureDetails(functionName, unitName, detail, text), 3);
}

namespace {

// A message box whose detail button reads "Detalhes" / "Ocultar detalhes".
class FailureBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        for (QPushButton* b : findChildren<QPushButton*>()) {
            if (b == defaultButton()) continue;  // the detail button is the box's other one
            relabel(b);
            if (!b->property("relabelled").toBool()) {
                b->setProperty("relabelled", true);
                connect(b, &QPushButton::clicked, this, [this, b] { relabel(b); });
            }
        }
    }

  private:
    void relabel(QPushButton* b) {
        auto* text = findChild<QTextEdit*>();
        b->setText(text && text->isVisible() ? QStringLiteral("Ocultar detalhes")
                                              : QStringLiteral("Detalhes"));
    }
};

}  // namespace

void QtDialogs::showFailure(const std::string& sentence, const std::string& details, int kind) {
    FailureBox box(dialogParent());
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
    box.setText(QString::fromStdString(sentence));
    if (!details.empty()) box.setDetailedText(QString::fromStdString(details));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

}  // namespace app
