/*
 * Feeds the two tables of the sale screen. The product model stores no products, only the row
 * order as indexes into the catalogue, which setRows exchanges after each search. The lines model
 * owns its lines, recorded and new together, and tells them apart by confirmed(): pending() picks
 * out what is still to be written. Every change of rows happens between a begin and an end call,
 * which keeps the attached views in step.
 */
#include "app/sale/sale_models.h"

#include <QFont>

#include "app/sale/sale_text.h"
#include "platform/data/format.h"

namespace app {

namespace {

QString money(double value) {
    return QString::fromStdString(platform::FormatFloat("#,##0.00", value));
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// --- SaleProductModel

SaleProductModel::SaleProductModel(const SaleCatalogue& catalogue, QObject* parent)
    : QAbstractTableModel(parent), catalogue_(catalogue) {}

// Qt asks for the children of a cell too; a table has none, so a valid parent gives 0.
int SaleProductModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SaleProductModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

// Translates a row of the view into a product: with rows_ holding 7 and 2, row 0 is products()[7].
// A row out of range gives null, which data() turns into an empty cell.
const SaleProduct* SaleProductModel::product(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return &catalogue_.products()[static_cast<size_t>(rows_[static_cast<size_t>(row)])];
}

QVariant SaleProductModel::data(const QModelIndex& index, int role) const {
    const SaleProduct* p = index.isValid() ? product(index.row()) : nullptr;
    if (!p) return {};
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return qs(p->code);
        case 1:
            return qs(p->name);
        case 2:
            return money(p->price);
        default:
            return {};
    }
}

QVariant SaleProductModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"Código", "Produto", "Preço (R$)"};
    return section >= 0 && section < 3 ? QString::fromUtf8(titles[section]) : QVariant();
}

// The caller's vector comes back with the previous rows, so neither side copies. The swap sits
// inside the reset because views must not read rows while they change.
void SaleProductModel::setRows(std::vector<int>& rows) {
    beginResetModel();
    rows_.swap(rows);
    endResetModel();
}

// --- SaleLinesModel

SaleLinesModel::SaleLinesModel(QObject* parent) : QAbstractTableModel(parent) {}

int SaleLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int SaleLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 8;
}

QVariant SaleLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(lines_.size())) return {};
    const SaleLine& l = lines_[static_cast<size_t>(index.row())];
    // Bold marks the lines not yet written to the order.
    if (role == Qt::FontRole && !l.confirmed()) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 5)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return qs(l.item);
        case 1:
            return qs(l.cdProduto);
        case 2:
            return qs(l.nmProduto);
        case 3:
            return qs(quantityText(l.quantidade));
        case 4:
            return money(l.preco + l.adicional);
        // The unit price shown includes the extra amount: 10.00 with 2.50 extra reads 12.50.
        case 5:
            return money(l.total());
        case 6:
            return qs(l.observacao);
        case 7:
            return qs(itemStatusText(l));
        default:
            return {};
    }
}

QVariant SaleLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"Item",          "Código",     "Produto",    "Qtd.",
                                         "Unitário (R$)", "Total (R$)", "Observação", "Situação"};
    return section >= 0 && section < 8 ? QString::fromUtf8(titles[section]) : QVariant();
}

void SaleLinesModel::setLines(std::vector<SaleLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void SaleLinesModel::append(SaleLine line) {
    const int row = static_cast<int>(lines_.size());
    // The range is inclusive and names the row before it exists: with three lines present, the new
    // one is announced as 3 to 3.
    beginInsertRows({}, row, row);
    lines_.push_back(std::move(line));
    endInsertRows();
}

void SaleLinesModel::remove(int row) {
    // Qt requires a valid range in beginRemoveRows, so a bad row is dropped before it. Whether the
    // line may be removed is for the caller to check.
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    beginRemoveRows({}, row, row);
    lines_.erase(lines_.begin() + row);
    endRemoveRows();
}

// Returns copies in screen order, so they stay usable whatever happens to the model later.
std::vector<SaleLine> SaleLinesModel::pending() const {
    std::vector<SaleLine> out;
    for (const SaleLine& l : lines_)
        if (!l.confirmed()) out.push_back(l);
    return out;
}

// Counts by the same test as pending() but copies no lines.
int SaleLinesModel::pendingCount() const {
    int n = 0;
    for (const SaleLine& l : lines_) n += l.confirmed() ? 0 : 1;
    return n;
}

}  // namespace app
