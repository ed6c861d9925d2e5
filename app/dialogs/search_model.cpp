#include "app/dialogs/search_model.h"

#include <QMessageBox>
#include <exception>

namespace app {

SearchModel::SearchModel(platform::ClientDataSet& dataSet, platform::PagedRows& rows, QObject* parent)
    : DataSetModel(dataSet, parent), paged_(rows) {
    // The rows are those fetched so far; more come as the view scrolls.
    beginResetModel();
    rows_ = dataSet_.active() ? paged_.fetchedCount() : 0;
    endResetModel();
}

platform::PagedRows* SearchModel::pagedRowsOf(platform::ClientDataSet& dataSet) {
    if (!dataSet.active() || dataSet.filtered()) return nullptr;
    return dataSet.pagedRows();
}

// Reading more rows can fail (the database gone): the list keeps what it shows,
// fetches no more, and the attendant is told once.
bool SearchModel::readOrWarn(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        if (!failed_) {
            failed_ = true;
            QMessageBox::warning(nullptr, QStringLiteral("Pesquisa"),
                                 QStringLiteral("Não foi possível ler a lista: ") + QString::fromStdString(e.what()));
        }
        return false;
    }
}

bool SearchModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !failed_ && dataSet_.active() && paged_.canFetchMore();
}

void SearchModel::fetchMore(const QModelIndex& parent) {
    // Views (and model checkers) may ask again from the rowsInserted signal of this fetch.
    if (parent.isValid() || !dataSet_.active() || fetching_) return;
    fetching_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    if (!readOrWarn([&] { paged_.fetchMore(); })) return;
    const int now = paged_.fetchedCount();
    if (now <= rows_) return;
    beginInsertRows({}, rows_, now - 1);
    rows_ = now;
    endInsertRows();
}

void SearchModel::narrow(const std::string& text) {
    if (text == narrowedBy_ || fetching_) return;
    fetching_ = true;  // no fetch from the signals of the reset
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{fetching_};
    beginResetModel();
    if (readOrWarn([&] { paged_.narrow(text); })) narrowedBy_ = text;
    rows_ = dataSet_.active() ? paged_.fetchedCount() : 0;
    endResetModel();
}

}  // namespace app
