#pragma once
// The payment screen the desk opens for an order (CriaTelaPed04702): the
// payment forms handed in, the amount due; it answers the payment rows in the
// columns of the desk's cdsRecebimento: one "E" row per form taken with the
// amount handed over, and an "S" row with the change in the change form.
// Esc answers an empty packet (nothing paid).
#include <QDialog>
#include <vector>

#include "app/payment/payment_ledger.h"
#include "platform/data/datapacket.h"
#include "platform/data/variant.h"

namespace app::payment {

class PaymentPanel;

// The forms of a packet with CDTIPORECE, NMTIPORECE, CDTIPOTROCO and
// IDTIPORECE (rows without a code left out, each code once).
std::vector<PaymentForm> formsOf(const platform::DataPacket& packet);

// The rows of a confirmed payment, in the columns of cdsRecebimento.
platform::DataPacket paymentRows(const PaymentLedger& ledger, const std::vector<PaymentForm>& forms);
// The same columns without rows.
platform::DataPacket noPayment();

// The two buttons both payment screens end with; neither takes Enter. The
// panel's confirmation accepts the dialog once the panel takes the payment.
void addConfirmButtons(QDialog* dialog, PaymentPanel* panel);

class PaymentScreen : public QDialog {
    Q_OBJECT
  public:
    PaymentScreen(std::vector<PaymentForm> forms, int64_t dueCents, QWidget* parent = nullptr);
    PaymentPanel* panel() const { return panel_; }
    // Shows the screen; the rows when confirmed, noPayment() when left.
    platform::DataPacket run();

  private:
    PaymentPanel* panel_;
};

// The host service: params [forms packet, amount due, "", false]; payment
// gets the packet of rows.
void CriaTelaPed04702(const platform::VariantArray& params, int lastIndex,
                      platform::Variant& result, platform::Variant& payment,
                      QWidget* parent = nullptr);

}  // namespace app::payment
