/*
 * Presents the order's lines as a flat, read-only table and keeps the marked quantity of each
 * beside them. marked_ runs parallel to lines_, with the same size and row order, and changes only
 * through mark(), which toggle() also uses. The lines themselves are not altered: the value after
 * cancelling is worked out on a copy.
 */
#include "app/cancellation/cancellation_model.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "host/consiste.h"
#include "platform/data/format.h"

namespace app::cancellation {

namespace {

QString money(double v) { return QString::fromStdString(platform::FormatFloat("#,##0.00", v)); }
QString quantity(double v) { return QString::fromStdString(platform::FormatFloat("0.###", v)); }

}  // namespace

// lines_ is declared before marked_ and so is initialised first; marked_ takes its size from the
// member, not from the emptied parameter. Swapping the declarations would break this.
CancellationModel::CancellationModel(std::vector<SaleLine> lines, QObject* parent)
    : QAbstractTableModel(parent), lines_(std::move(lines)), marked_(lines_.size(), 0.0) {}

int CancellationModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has to give 0.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int CancellationModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CancellationModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[ColumnCount] = {"Item",  "Produto",  "Qtde",    "Unitário",
                                                    "Total", "Situação", "Cancelar"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

QVariant CancellationModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const SaleLine& l = line(index.row());
    if (role == Qt::TextAlignmentRole && index.column() != Produto && index.column() != Situacao)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && l.cancelled()) return QVariant::fromValue(QColor(Qt::gray));
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Item: return QString::fromStdString(l.item);
        case Produto: return QString::fromStdString(l.nmProduto);
        case Quantidade: return quantity(l.quantidade);
        // The unit price shown includes the additional charge.
        case Unitario: return money(l.preco + l.adicional);
        case Total: return money(l.total());
        case Situacao: return QString::fromStdString(itemStatusText(l));
        case Cancelar: return marked(index.row()) > 0 ? quantity(marked(index.row())) : QString();
        default: return {};
    }
}

bool CancellationModel::markable(int row) const {
    // The bounds are tested first because line() throws for a row out of range. Callers can
    // therefore pass -1, the row of an invalid index.
    return row >= 0 && row < rowCount() && !line(row).cancelled() && line(row).quantidade > 0;
}

void CancellationModel::mark(int row, double q) {
    if (!markable(row)) return;
    // A mark of 7 on a line of 5 is stored as 5. std::clamp needs its upper bound not below the
    // lower, which markable() ensures by requiring a quantity above 0.
    marked_[static_cast<size_t>(row)] = std::clamp(q, 0.0, line(row).quantidade);
    emit dataChanged(index(row, Cancelar), index(row, Cancelar));
}

void CancellationModel::toggle(int row) {
    if (!markable(row)) return;
    // A partial mark counts as marked: on a line of 5 with 2 marked, the first toggle gives 0 and
    // the next gives 5.
    mark(row, marked(row) > 0 ? 0.0 : line(row).quantidade);
}

int CancellationModel::markedCount() const {
    return static_cast<int>(std::count_if(marked_.begin(), marked_.end(), [](double q) { return q > 0; }));
}

double CancellationModel::valueNow() const { return orderTotal(lines_); }

double CancellationModel::valueAfter() const {
    std::vector<SaleLine> after = lines_;
    // A mark never exceeds its line's quantity, so no quantity here goes below zero.
    for (size_t i = 0; i < after.size(); ++i) after[i].quantidade -= marked_[i];
    return orderTotal(after);
}

}  // namespace app::cancellation
