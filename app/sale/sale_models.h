#pragma once
// Table models of the sale screen: the products that match the search, and
// the order's lines (recorded ones read-only, new ones until confirmed).
#include <QAbstractTableModel>
#include <vector>

#include "app/sale/sale_catalogue.h"
#include "app/sale/sale_order.h"

namespace app {

// Code, name and price of the catalogue products listed; the catalogue is not owned.
class SaleProductModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit SaleProductModel(const SaleCatalogue& catalogue, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The products listed, as indexes into the catalogue (swapped in, not copied).
    void setRows(std::vector<int>& rows);
    const SaleProduct* product(int row) const;

  private:
    const SaleCatalogue& catalogue_;
    std::vector<int> rows_;
};

// The order's lines: item, code, product, quantity, unit price, total, remark, status.
class SaleLinesModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit SaleLinesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const std::vector<SaleLine>& lines() const { return lines_; }
    void setLines(std::vector<SaleLine> lines);
    void append(SaleLine line);
    void remove(int row);
    // The lines not yet confirmed, in the order typed.
    std::vector<SaleLine> pending() const;
    int pendingCount() const;

  private:
    std::vector<SaleLine> lines_;
};

}  // namespace app
