#pragma once
// A read-only view of the host's access log: the newest entries first and,
// for the selected entry, the payment lines it replaced. F5 reads the log
// again, Esc closes. Nothing here can change the log.
#include <QDialog>
#include <vector>

#include "app/payment/control_log.h"

class QLabel;
class QTableWidget;

namespace app::payment {

class ControlLogDialog : public QDialog {
    Q_OBJECT
  public:
    ControlLogDialog(platform::db::Connection& db, QWidget* parent = nullptr);
    QTableWidget* entries() const { return entries_; }
    QTableWidget* replaced() const { return replaced_; }
    void reload();

  private:
    void showReplaced(int row);

    platform::db::Connection& db_;
    std::vector<StoredControlLogEntry> rows_;
    QTableWidget* entries_;
    QTableWidget* replaced_;
    QLabel* notice_;
};

}  // namespace app::payment
