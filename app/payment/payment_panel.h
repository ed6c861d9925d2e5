#pragma once
// The payment widget both payment screens share: the payment forms with their
// codes as shortcuts, the amount per form, the lines taken so far (several
// forms on one order), what is missing and the change. Keyboard first:
//   code + Enter   choose the form (or Enter on the list)
//   amount + Enter take the line ("Troco para" for a form that gives change)
//   Esc            in the amount: back to the code; elsewhere: cancelRequested
//   Del            in the lines: remove the line
//   F12 (in any of its boxes and lists), or Enter on an empty code: confirmRequested
#include <QWidget>
#include <vector>

#include "app/payment/payment_ledger.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace app::payment {

class PaymentPanel : public QWidget {
    Q_OBJECT
  public:
    PaymentPanel(std::vector<PaymentForm> forms, int64_t dueCents, QWidget* parent = nullptr);

    const PaymentLedger& ledger() const { return ledger_; }
    const std::vector<PaymentForm>& forms() const { return forms_; }
    // The form of that code ("2" finds "002"); nullptr when none.
    const PaymentForm* formOf(const std::string& code) const;

    void setDue(int64_t cents);
    // True when the lines cover the amount due; otherwise the notice says
    // what is missing.
    bool confirm();
    QString notice() const;
    void focusCode();

  signals:
    void confirmRequested();
    void cancelRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void codeEntered();
    void choose(const PaymentForm& form);
    void amountEntered();
    void dropChoice();
    void removeSelectedLine();
    void refresh();
    void say(const QString& text, bool refusal);

    std::vector<PaymentForm> forms_;
    PaymentLedger ledger_;
    const PaymentForm* chosen_ = nullptr;

    QLabel* due_;
    QLabel* paid_;
    QLabel* missing_;
    QLabel* change_;
    QListWidget* formList_;
    QLineEdit* codeEdit_;
    QLabel* chosenName_;
    QLabel* amountLabel_;
    QLineEdit* amountEdit_;
    QTableWidget* lines_;
    QLabel* notice_;
};

}  // namespace app::payment
