#pragma once
// A read-only table model over a ClientDataSet, for the screen's grids.
// Rows are the data set's visible rows (its filter applies), columns are the
// grid's columns, each bound to a field by name. Cells show the field's
// display text, so the data set's display-text hooks decide what a grid
// shows. The model follows the data set through its onDataChange event and
// keeps a bound view's current row on the data set's current row, and the
// other way round.
#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

class QTableView;

namespace desk {

struct GridColumn {
    std::string fieldName;
    QString title;
    int width = 0;  // pixels; 0 keeps the view's default
};

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Raw value of a cell as text (for drawing hooks and tests).
    static constexpr int ValueRole = Qt::UserRole + 1;

    // Takes over the data set's onDataChange event; a handler set there
    // before keeps running first. Code that wants to hear of changes later
    // connects to dataSetChanged() instead of setting the event again.
    DataSetModel(platform::ClientDataSet& dataSet, std::vector<GridColumn> columns,
                 QObject* parent = nullptr);
    ~DataSetModel() override;  // gives the event back to the earlier handler

    platform::ClientDataSet& dataSet() const { return dataSet_; }
    const std::vector<GridColumn>& columns() const { return columns_; }
    // The field under a column, or nullptr (data set closed, field absent).
    platform::Field* fieldOf(int column) const;
    int columnOf(const std::string& fieldName) const;  // -1 when no column shows it
    platform::Variant valueAt(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads the data set; runs on every change it reports.
    void refresh();

    // Binds a view: applies the column widths, keeps the view's current row
    // on the data set's current row, and moves the data set when the
    // attendant picks a row in the view.
    void attachView(QTableView* view);
    // True while the view's current cell follows the data set (not the attendant).
    bool followingDataSet() const { return syncing_; }

  signals:
    // The data under the grid changed (rows, values or current row).
    void dataSetChanged();

  private:
    void syncView();

    platform::ClientDataSet& dataSet_;
    std::vector<GridColumn> columns_;
    std::function<void(platform::ClientDataSet&, platform::Field*)> previous_;
    int rows_ = 0;
    QPointer<QTableView> view_;
    bool syncing_ = false;
};

// Cell drawing: the hook draws the whole cell (status colours, right-aligned
// values, focus rectangle) and answers true, or draws nothing and answers
// false, and then the view's own drawing shows the cell. A cell the hook draws
// is not drawn twice.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using DrawHook =
        std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;
    explicit GridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    DrawHook drawColumnCell;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace desk
