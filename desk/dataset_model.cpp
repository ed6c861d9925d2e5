/*
 * Shows a ClientDataSet in Qt table views and keeps the view's current row and the data set's
 * current record in step. The constructor hooks the data set's change event. Each event runs
 * refresh(), which compares the cached row count with the live one, emits the matching model
 * signal and then lets syncView() move the view's cursor. The other direction is the lambda
 * connected in attachView(), which calls setRecNo(). Both share syncing_, so a move started on one
 * side does not come back from the other.
 */
#include "desk/dataset_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace desk {

DataSetModel::DataSetModel(platform::ClientDataSet& dataSet, std::vector<GridColumn> columns,
                           QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns)) {
    previous_ = dataSet_.onDataChange;
    dataSet_.onDataChange = [this](platform::ClientDataSet& ds, platform::Field* f) {
        if (previous_) previous_(ds, f);
        refresh();
    };
    rows_ = dataSet_.active() ? dataSet_.recordCount() : 0;
}

// The event's lambda captures this, so it must not stay on the data set after the model is gone.
// Several models on one data set must be destroyed in reverse order of creation, since each puts
// back the handler it found. The data set must outlive the model, which holds only a reference.
DataSetModel::~DataSetModel() { dataSet_.onDataChange = previous_; }

platform::Field* DataSetModel::fieldOf(int column) const {
    if (column < 0 || column >= static_cast<int>(columns_.size()) || !dataSet_.active())
        return nullptr;
    return dataSet_.findField(columns_[static_cast<size_t>(column)].fieldName);
}

int DataSetModel::columnOf(const std::string& fieldName) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName == fieldName) return static_cast<int>(i);
    return -1;
}

platform::Variant DataSetModel::valueAt(int row, int column) const {
    platform::Field* f = fieldOf(column);
    if (!f || row < 0 || row >= rows_) return platform::Variant();
    // The grid column and the field's index are different numberings: grid column 0 may show the
    // data set's sixth field, index 5.
    return dataSet_.valueAt(row, f->index());
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return QVariant();
    platform::Field* f = fieldOf(index.column());
    if (!f) return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(dataSet_.displayTextAt(index.row(), f->index()));
        case ValueRole:
            return QString::fromStdString(dataSet_.valueAt(index.row(), f->index()).asString());
        default:
            return QVariant();
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) return columns_[static_cast<size_t>(section)].title;
    return QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // read-only
}

void DataSetModel::refresh() {
    const int n = dataSet_.active() ? dataSet_.recordCount() : 0;
    if (rows_ == 0 && n > 0) {
        // Filled from empty: the rows come as a block, so the views keep their
        // columns (a reset makes them measure the header again).
        beginInsertRows({}, 0, n - 1);
        // The count changes between the begin and end calls, because views ask rowCount() again
        // when the end call signals them.
        rows_ = n;
        endInsertRows();
    } else if (n != rows_) {
        beginResetModel();
        rows_ = n;
        endResetModel();
    } else if (n > 0 && !columns_.empty()) {
        // With the row count unchanged, any value may differ, so the whole grid is announced: 3
        // rows and 4 columns give (0,0) to (2,3).
        emit dataChanged(index(0, 0), index(n - 1, static_cast<int>(columns_.size()) - 1));
    }
    syncView();
    emit dataSetChanged();
}

void DataSetModel::attachView(QTableView* view) {
    view_ = view;
    view->setModel(this);
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].width > 0) view->setColumnWidth(static_cast<int>(i), columns_[i].width);
    // setModel() above creates the selection model, so the connection has to come after it.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (syncing_ || !current.isValid() || !dataSet_.active()) return;
                // recNo() counts from 1 and view rows from 0, so row 4 is record 5.
                if (dataSet_.recNo() == current.row() + 1) return;
                syncing_ = true;
                try {
                    dataSet_.setRecNo(current.row() + 1);
                } catch (...) {
                    // Left set, the flag would block both directions from then on.
                    syncing_ = false;
                    throw;
                }
                syncing_ = false;
            });
    syncView();
}

void DataSetModel::syncView() {
    if (!view_ || syncing_) return;
    const int row = dataSet_.active() ? dataSet_.recNo() - 1 : -1;
    QItemSelectionModel* sel = view_->selectionModel();
    if (!sel) return;
    syncing_ = true;
    if (row < 0 || row >= rows_) {
        sel->clearCurrentIndex();
    } else {
        // The current column is kept, so only the row moves when the data set does.
        int column = sel->currentIndex().isValid() ? sel->currentIndex().column() : 0;
        const QModelIndex target = index(row, column);
        if (sel->currentIndex() != target)
            sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                             (view_->selectionBehavior() ==
                                                      QAbstractItemView::SelectRows
                                                  ? QItemSelectionModel::Rows
                                                  : QItemSelectionModel::NoUpdate));
    }
    syncing_ = false;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (!drawColumnCell || !drawColumnCell(painter, option, index))
        QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace desk
