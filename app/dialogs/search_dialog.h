#pragma once
// The host's list dialog: the data set's visible fields as a list; the
// attendant narrows it by typing and picks a row. The picked row becomes the
// data set's current row. Lists the data set fetches on demand are paged
// and narrowed through the search model.
#include <QDialog>

#include "platform/data/clientdataset.h"

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace app {

class DataSetModel;
class SearchModel;

class SearchDialog : public QDialog {
    Q_OBJECT
  public:
    SearchDialog(platform::ClientDataSet& dataSet, QWidget* parent = nullptr);

    // Runs the dialog; true when a row was picked (then the data set's current row).
    bool pick();

    QLineEdit* searchBox() const { return search_; }
    QTableView* table() const { return table_; }

  private:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::ClientDataSet& dataSet_;
    DataSetModel* model_ = nullptr;
    SearchModel* paged_ = nullptr;  // instead of model_ for lists fetched on demand
    QSortFilterProxyModel* proxy_;
    QLineEdit* search_;
    QTableView* table_;
    int pickedRow_ = -1;
};

}  // namespace app
