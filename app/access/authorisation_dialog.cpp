/*
 * Runs password attempts against a callback from the caller, so the dialog itself knows nothing of
 * operators' records or the log. A refusal is counted, shown and followed by a wait with the form
 * locked; a success keeps the code and accepts. After the last refusal the same wait ends in a
 * reject, and attemptsExhausted() then tells the caller this was not a plain cancel.
 */
#include "app/access/authorisation_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app::access {

// A limit below 1 is raised to 1. With 0, attemptsExhausted() would be true before anything was
// tried.
AuthorisationDialog::AuthorisationDialog(const QString& reason, Verify verify, int refusalDelayMs,
                                         int maxAttempts, QWidget* parent)
    : QDialog(parent),
      verify_(std::move(verify)),
      refusalDelayMs_(refusalDelayMs),
      maxAttempts_(maxAttempts < 1 ? 1 : maxAttempts) {
    setObjectName(QStringLiteral("autorizacao"));
    setWindowTitle(QStringLiteral("Autorização"));
    setModal(true);

    auto* text = new QLabel(reason, this);
    text->setObjectName(QStringLiteral("motivo"));
    text->setWordWrap(true);
    operator_ = new QLineEdit(this);
    operator_->setObjectName(QStringLiteral("operador"));
    // The same 12 that the access log uses as the width of an operator code.
    operator_->setMaxLength(12);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("senha"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(128);
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("aviso"));
    notice_->setStyleSheet(QStringLiteral("color: #b00020;"));
    notice_->setWordWrap(true);
    confirm_ = new QPushButton(QStringLiteral("Autorizar"), this);
    confirm_->setObjectName(QStringLiteral("confirmar"));
    cancel_ = new QPushButton(QStringLiteral("Cancelar (Esc)"), this);
    cancel_->setObjectName(QStringLiteral("cancelar"));
    // Buttons in a QDialog are auto-default, so Enter in a text field would also click one. With
    // this off, Enter on the operator just moves to the password.
    confirm_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Operador"), operator_);
    form->addRow(QStringLiteral("Senha"), password_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(notice_);
    layout->addLayout(buttons);

    // Enter on the operator goes to the password; Enter there confirms.
    connect(operator_, &QLineEdit::returnPressed, password_, [this] { password_->setFocus(); });
    connect(password_, &QLineEdit::returnPressed, this, &AuthorisationDialog::confirm);
    connect(confirm_, &QPushButton::clicked, this, &AuthorisationDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    operator_->setFocus();
}

// Cancel is left enabled, so the dialog can be closed during the wait.
void AuthorisationDialog::setBusy(bool busy) {
    operator_->setEnabled(!busy);
    password_->setEnabled(!busy);
    confirm_->setEnabled(!busy);
}

void AuthorisationDialog::confirm() {
    // Enter in the password field comes here without passing through the button, so the lock is
    // checked again.
    if (!confirm_->isEnabled()) return;
    const std::string code = operator_->text().trimmed().toStdString();
    std::string password = password_->text().toStdString();
    password_->clear();  // the typed password does not stay in the field
    // Incomplete input is not an attempt: the callback is not called and the count stays. The
    // password was already cleared and has to be typed again.
    if (code.empty() || password.empty()) {
        notice_->setText(QStringLiteral("Informe o operador e a senha."));
        (code.empty() ? operator_ : password_)->setFocus();
        return;
    }
    const std::optional<QString> refusal = verify_(code, password);
    password.assign(password.size(), '\0');
    if (!refusal) {
        authoriser_ = code;
        accept();
        return;
    }
    // Counted before the notice is chosen: with a limit of 3, the third refusal makes this 3, adds
    // the closing words and lets the timer reject.
    ++attempts_;
    notice_->setText(attemptsExhausted()
                         ? *refusal + QStringLiteral(" Tentativas esgotadas.")
                         : *refusal);
    // A short wait after each refusal keeps passwords from being tried quickly.
    setBusy(true);
    // Passing this as context drops the call if the dialog is destroyed during the wait.
    QTimer::singleShot(refusalDelayMs_, this, [this] {
        if (attemptsExhausted()) {
            reject();
            return;
        }
        setBusy(false);
        // Comes after the unlock, since a disabled field cannot take the focus.
        password_->setFocus();
    });
}

}  // namespace app::access
