#pragma once
// The consumer chooser for a telephone shared by several consumers: lists the
// active consumers having that number and answers the chosen consumer code.
#include <QDialog>
#include <memory>
#include <string>

#include "platform/db/database.h"

class QTableView;

namespace app {

class DataSetModel;

class ConsumerChooser : public QDialog {
    Q_OBJECT
  public:
    ConsumerChooser(platform::db::Connection& db, const std::string& telephone,
                    QWidget* parent = nullptr);
    ~ConsumerChooser() override;

    // Runs the dialog: the chosen CDCONSUMIDOR, or "" when cancelled.
    std::string choose();
    QTableView* table() const { return table_; }
    int rowCount() const;

  private:
    void accept() override;

    std::unique_ptr<platform::db::Query> query_;
    DataSetModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    std::string chosen_;
};

}  // namespace app
