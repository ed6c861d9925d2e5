#pragma once
// A read-only table model over the visible fields of a data set (the rows
// that pass its filter). The data set is not owned.
#include <QAbstractTableModel>
#include <vector>

#include "platform/data/clientdataset.h"

namespace app {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit DataSetModel(platform::ClientDataSet& dataSet, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Re-reads the data set (after it was reloaded or refiltered).
    void reload();
    int fieldIndex(int column) const { return columns_.at(static_cast<size_t>(column)); }

  protected:
    void readColumns();  // the visible fields, in order

    platform::ClientDataSet& dataSet_;
    std::vector<int> columns_;  // data-set field index of each visible column
    int rows_ = 0;
};

}  // namespace app
