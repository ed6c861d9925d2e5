#pragma once
// The consumer's full order history, read-only: every open order and every
// closed sale, newest first, with the items of the selected one.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/db/database.h"

class QTableView;

namespace app {

class DataSetModel;

class OrderHistoryDialog : public QDialog {
    Q_OBJECT
  public:
    OrderHistoryDialog(platform::db::Connection& db, const std::string& cdCliente,
                       const std::string& cdConsumidor, QWidget* parent = nullptr);
    ~OrderHistoryDialog() override;

    QTableView* orders() const { return ordersView_; }
    QTableView* items() const { return itemsView_; }
    int orderCount() const;
    int itemCount() const;
    void selectOrder(int row);

  private:
    void loadItems();

    platform::db::Connection& db_;
    std::unique_ptr<platform::db::Query> orders_;
    std::unique_ptr<platform::db::Query> items_;
    DataSetModel* ordersModel_ = nullptr;
    DataSetModel* itemsModel_ = nullptr;
    QTableView* ordersView_ = nullptr;
    QTableView* itemsView_ = nullptr;
};

}  // namespace app
