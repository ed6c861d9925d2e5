/*
 * Serves Qt views from a row count and a list of visible field indexes, both taken by reload(),
 * while cell texts are read from the data set on demand. Whoever reopens or refilters the data set
 * must call reload() again, or the views go on asking for the old shape.
 */
#include "app/common/dataset_model.h"

namespace app {

DataSetModel::DataSetModel(platform::ClientDataSet& dataSet, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet) {
    reload();
}

void DataSetModel::reload() {
    // The reset brackets both changes, so attached views drop their old indexes before they ask
    // for the new shape.
    beginResetModel();
    readColumns();
    rows_ = dataSet_.active() ? dataSet_.recordCount() : 0;
    endResetModel();
}

void DataSetModel::readColumns() {
    columns_.clear();
    if (!dataSet_.active()) return;
    // With fields 0, 1 and 2 and field 1 hidden, columns_ becomes {0, 2}, so view column 1 shows
    // field 2.
    for (int i = 0; i < dataSet_.fieldCount(); ++i)
        if (dataSet_.field(i).visible()) columns_.push_back(i);
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
    const int field = fieldIndex(index.column());
    if (role == Qt::DisplayRole)
        return QString::fromStdString(dataSet_.displayTextAt(index.row(), field));
    if (role == Qt::TextAlignmentRole) {
        const auto type = dataSet_.field(field).dataType();
        if (type == platform::FieldType::Float || type == platform::FieldType::Integer)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= columnCount()) return {};
    return QString::fromStdString(dataSet_.field(fieldIndex(section)).displayLabel());
}

}  // namespace app
