#pragma once
// The order's lines in the cancellation screen, each with the quantity the
// attendant marked to cancel (0: not marked). Cancelled lines are listed
// and cannot be marked.
#include <QAbstractTableModel>
#include <vector>

#include "app/sale/sale_order.h"

namespace app::cancellation {

class CancellationModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Item, Produto, Quantidade, Unitario, Total, Situacao, Cancelar, ColumnCount };

    explicit CancellationModel(std::vector<SaleLine> lines, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const SaleLine& line(int row) const { return lines_.at(static_cast<size_t>(row)); }
    bool markable(int row) const;
    double marked(int row) const { return marked_.at(static_cast<size_t>(row)); }
    // Marks quantity (cut to the line's quantity; 0 unmarks); nothing for a
    // line that cannot be marked.
    void mark(int row, double quantity);
    // Whole line marked, or unmarked when it was marked.
    void toggle(int row);
    int markedCount() const;
    // The order's value now and after the marked quantities are cancelled.
    double valueNow() const;
    double valueAfter() const;

  private:
    std::vector<SaleLine> lines_;
    std::vector<double> marked_;
};

}  // namespace app::cancellation
