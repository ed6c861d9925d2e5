/*
 * Presents a data set that is fetched in portions as a flat Qt table. rows_ is the count the views
 * have been told, while paged_ may already hold more; it changes only between the begin and end
 * calls of an insert or a reset. fetching_ keeps fetchMore() and narrow() from running inside each
 * other through the signals they raise.
 */
#include "app/pesquisa_model.h"

namespace app {

PesquisaModel::PesquisaModel(platform::ClientDataSet& dataSet, platform::PagedRows& rows, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), paged_(rows) {
    // The visible columns are read only here; a field shown or hidden later does not change the
    // model.
    readColumns();
    rows_ = dataSet_.active() ? paged_.fetchedCount() : 0;
}

// Ask this before building a model, which needs a real PagedRows reference.
platform::PagedRows* PesquisaModel::pagedRowsOf(platform::ClientDataSet& dataSet) {
    if (!dataSet.active() || dataSet.filtered()) return nullptr;
    return dataSet.pagedRows();
}

void PesquisaModel::readColumns() {
    columns_.clear();
    if (!dataSet_.active()) return;
    // With fields 0, 1 and 2 and field 1 hidden, columns_ is {0, 2}, so model column 1 shows field
    // 2.
    for (int i = 0; i < dataSet_.fieldCount(); ++i)
        if (dataSet_.field(i).visible()) columns_.push_back(i);
}

int PesquisaModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int PesquisaModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant PesquisaModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
    const int field = columns_[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole)
        return QString::fromStdString(dataSet_.displayTextAt(index.row(), field));
    if (role == Qt::TextAlignmentRole) {
        const auto type = dataSet_.field(field).dataType();
        if (type == platform::FieldType::Float || type == platform::FieldType::Integer)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant PesquisaModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(dataSet_.field(columns_[static_cast<size_t>(section)]).displayLabel());
}

bool PesquisaModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && dataSet_.active() && paged_.canFetchMore();
}

void PesquisaModel::fetchMore(const QModelIndex& parent) {
    // Views (and model checkers) may ask again from the rowsInserted signal of this fetch.
    if (parent.isValid() || !dataSet_.active() || fetching_) return;
    fetching_ = true;
    // Clears the flag on every way out, including the early return and an exception; a flag left
    // set would block all later fetching and narrowing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    paged_.fetchMore();
    // The number of new rows is known only after the fetch, so the insert is announced afterwards:
    // from 50 to 80 rows it reports 50 to 79. Without new rows nothing is announced, as Qt expects
    // a range that is not empty.
    const int now = paged_.fetchedCount();
    if (now <= rows_) return;
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
}

// A call made during a fetch is ignored and narrowedBy() keeps the old text, so a caller can tell.
// The rows are replaced inside the reset, which makes views drop their old indexes.
void PesquisaModel::narrow(const std::string& text) {
    if (text == narrowedBy_ || fetching_) return;
    fetching_ = true;  // no fetch from the signals of the reset
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    beginResetModel();
    paged_.narrow(text);
    narrowedBy_ = text;
    rows_ = dataSet_.active() ? paged_.fetchedCount() : 0;
    endResetModel();
}

}  // namespace app
