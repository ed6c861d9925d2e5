#pragma once
// The item-cancellation screen of the reference host (CancelaProduto): the
// order's lines with their status; the attendant marks one or more lines and
// the quantity to cancel, chooses a reason and confirms. Keyboard-first:
// arrows choose the line, Space marks it whole, the quantity box sets part
// of it, F10 confirms, Esc leaves without cancelling.
#include <QDialog>
#include <vector>

#include "app/cancellation/cancellation_store.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;

namespace app::cancellation {

class CancellationModel;

class CancellationDialog : public QDialog {
    Q_OBJECT
  public:
    CancellationDialog(platform::db::Connection& db, const CancelTab& tab,
                       std::vector<SaleLine> lines, std::vector<Reason> reasons, CancelledBy by,
                       QWidget* parent = nullptr);

    // Item numbers of the lines cancelled (after Accepted).
    const std::vector<std::string>& cancelled() const { return cancelled_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void currentChanged();
    void refresh();
    void confirm();

    platform::db::Connection& db_;
    CancelTab tab_;
    std::vector<Reason> reasons_;
    CancelledBy by_;
    std::vector<std::string> cancelled_;
    CancellationModel* model_;
    QTableView* lines_;
    QDoubleSpinBox* quantity_;
    QComboBox* reason_;
    QLabel* value_;
    QLabel* notice_;
    QPushButton* confirm_;
    bool updating_ = false;
};

}  // namespace app::cancellation
