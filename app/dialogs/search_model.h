#pragma once
// The search screen's model over a data set that fetches its rows on demand
// (the consumer list of a branch, of any size): the rows fetched so far, more
// as the view scrolls to the end, and narrowing by typed text done by the data
// set itself. The data set is not owned.
#include <functional>
#include <string>
#include <vector>

#include "app/common/dataset_model.h"
#include "platform/data/clientdataset.h"

namespace app {

class SearchModel : public DataSetModel {
    Q_OBJECT
  public:
    SearchModel(platform::ClientDataSet& dataSet, platform::PagedRows& rows, QObject* parent = nullptr);

    // The paged rows of a data set the search can narrow, or null: plain data
    // sets, and filtered ones (the filter chose their rows), are searched in memory.
    static platform::PagedRows* pagedRowsOf(platform::ClientDataSet& dataSet);

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Only the rows whose name or number starts with the text; empty: every row.
    void narrow(const std::string& text);
    const std::string& narrowedBy() const { return narrowedBy_; }

  private:
    bool readOrWarn(const std::function<void()>& read);

    platform::PagedRows& paged_;
    std::string narrowedBy_;
    bool fetching_ = false;
    bool failed_ = false;
};

}  // namespace app
