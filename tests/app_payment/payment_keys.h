#pragma once
// The attendant's keys on a payment dialog, sent to the box that has the
// dialog's focus (its window need not be the active one).
#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace payment_keys {

inline QWidget* foco(QWidget* dialog) {
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

// Types into the focused box (replacing what it offers) and presses Enter.
inline void digita(QWidget* dialog, const QString& text) {
    QWidget* alvo = foco(dialog);
    if (auto* e = qobject_cast<QLineEdit*>(alvo)) e->selectAll();
    QTest::keyClicks(alvo, text);
    QTest::keyClick(alvo, Qt::Key_Return);
}

inline void tecla(QWidget* dialog, Qt::Key key) { QTest::keyClick(foco(dialog), key); }

// A dialog the keys left open fails the case instead of hanging it.
inline void fecha(QWidget* dialog) {
    if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
}

}  // namespace payment_keys
