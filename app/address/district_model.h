#pragma once
// The districts the attendant picks from: name, delivery fee and time, narrowed
// to the names that contain the typed text (accents and case ignored).
#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "app/address/address_data.h"

namespace app {

class DistrictModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit DistrictModel(std::vector<District> districts, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Only the districts whose name contains the text; empty: all of them.
    void narrow(const QString& text);
    const District& district(int row) const;  // a row as now shown
    int rowOf(const std::string& cdBairro) const;  // -1 when not shown
    bool empty() const { return all_.empty(); }

  private:
    std::vector<District> all_;
    std::vector<std::string> folded_;  // the names as the search compares them
    std::vector<size_t> shown_;        // indexes into all_
};

}  // namespace app
