#pragma once
// The host's full payment dialog as the reference host offers it (Recebimento):
// the advance of a scheduled order. The attendant types the amount of the
// advance, then pays it with the till's payment forms (cdsConfTipoRece) in the
// same way as on the payment screen. Confirmed, the movement data set gets one
// "E" row per form with the amount the form really pays (the change of a
// "troco para" is handed over at once and not kept), argument 2 the number of
// rows, and the answer is true. Left with Esc: false, nothing filled. Without
// a card terminal argument 14 stays empty.
#include <QDialog>
#include <vector>

#include "app/payment/payment_ledger.h"
#include "host/services.h"

class QLineEdit;
class QLabel;

namespace app::payment {

class PaymentPanel;

class AdvanceDialog : public QDialog {
    Q_OBJECT
  public:
    AdvanceDialog(std::vector<PaymentForm> forms, const QString& consumer,
                  QWidget* parent = nullptr);
    PaymentPanel* panel() const { return panel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void amountEntered();

    QLineEdit* amount_;
    QLabel* notice_;
    PaymentPanel* panel_;
};

// Writes the advance's movements into the data set (its declared fields; a
// data set without fields gets the ones written here).
void fillAdvanceMovements(platform::ClientDataSet& movements, const PaymentLedger& ledger,
                          const host::RecebimentoArgs& args);

// The host service.
bool Recebimento(host::RecebimentoArgs& args, QWidget* parent = nullptr);

}  // namespace app::payment
