#pragma once
// The search screen's model over a data set that fetches its rows on demand
// (the consumer list of a branch, of any size): the rows fetched so far, more
// as the view scrolls to the end, and narrowing by typed text done by the data
// set itself. The data set is not owned.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "platform/data/clientdataset.h"

namespace app {

class PesquisaModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    PesquisaModel(platform::ClientDataSet& dataSet, platform::PagedRows& rows, QObject* parent = nullptr);

    // The paged rows of a data set the search can narrow, or null: plain data
    // sets, and filtered ones (the filter chose their rows), are searched in memory.
    static platform::PagedRows* pagedRowsOf(platform::ClientDataSet& dataSet);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Only the rows whose name or number starts with the text; empty: every row.
    void narrow(const std::string& text);
    const std::string& narrowedBy() const { return narrowedBy_; }

  private:
    void readColumns();

    platform::ClientDataSet& dataSet_;
    platform::PagedRows& paged_;
    std::vector<int> columns_;  // data-set field index of each visible column
    int rows_ = 0;
    std::string narrowedBy_;
    bool fetching_ = false;
};

}  // namespace app
