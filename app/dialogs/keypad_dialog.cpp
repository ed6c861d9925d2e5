#include "app/dialogs/keypad_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/field_limit.h"
namespace app {

KeypadDialog::KeypadDialog(const QString& title, const QString& prompt, const QString& emptyMessage,
                           int maxLength, QWidget* parent)
    : QDialog(parent), emptyMessage_(emptyMessage) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("edtValor"));
    maxLength_ = maxLength > 0 ? maxLength : 32767;
    limitToColumn(edit_, maxLength_, QStringLiteral("[0-9]*"));
    QFont big = edit_->font();
    big.setPointSize(big.pointSize() + 6);
    edit_->setFont(big);
    layout->addWidget(edit_);

    auto* grid = new QGridLayout;
    const QString keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
    for (int i = 0; i < 9; ++i) {
        auto* b = new QPushButton(keys[i], this);
        b->setMinimumSize(64, 48);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, k = keys[i]] { press(k); });
        grid->addWidget(b, i / 3, i % 3);
    }
    auto* clear = new QPushButton(QStringLiteral("Limpar"), this);
    auto* zero = new QPushButton(QStringLiteral("0"), this);
    auto* back = new QPushButton(QStringLiteral("Apagar"), this);
    for (QPushButton* b : {clear, zero, back}) {
        b->setMinimumSize(64, 48);
        b->setAutoDefault(false);
    }
    connect(clear, &QPushButton::clicked, edit_, &QLineEdit::clear);
    connect(zero, &QPushButton::clicked, this, [this] { press(QStringLiteral("0")); });
    connect(back, &QPushButton::clicked, edit_, &QLineEdit::backspace);
    grid->addWidget(clear, 3, 0);
    grid->addWidget(zero, 3, 1);
    grid->addWidget(back, 3, 2);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    edit_->setFocus();
}

QString KeypadDialog::value() const { return edit_->text(); }

void KeypadDialog::setValue(const QString& value) {
    QString digits;
    for (QChar c : value)
        if (c.isDigit()) digits += c;
    edit_->setText(digits.left(maxLength_));
}

void KeypadDialog::press(const QString& key) {
    edit_->insert(key);  // the width and the digits-only rule still apply
    edit_->setFocus();
}

void KeypadDialog::accept() {
    if (edit_->text().isEmpty()) {
        showOkMessage(QMessageBox::Warning, windowTitle(), emptyMessage_, this);
        return;
    }
    QDialog::accept();
}

}  // namespace app
