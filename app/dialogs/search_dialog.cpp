#include "app/dialogs/search_dialog.h"

#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/common/dataset_model.h"
#include "app/common/dialog_parts.h"
#include "app/dialogs/search_model.h"

namespace app {

SearchDialog::SearchDialog(platform::ClientDataSet& dataSet, QWidget* parent)
    : QDialog(parent), dataSet_(dataSet) {
    setWindowTitle(QStringLiteral("Pesquisa"));
    resize(640, 420);
    proxy_ = new QSortFilterProxyModel(this);
    // A list that fetches its rows on demand is paged and narrowed by the data set itself.
    if (platform::PagedRows* paged = SearchModel::pagedRowsOf(dataSet_))
        paged_ = new SearchModel(dataSet_, *paged, this);
    else
        model_ = new DataSetModel(dataSet_, this);
    proxy_->setSourceModel(paged_ ? static_cast<QAbstractItemModel*>(paged_) : model_);
    proxy_->setFilterKeyColumn(-1);  // any column
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtPesquisa"));
    search_->setPlaceholderText(QStringLiteral("Digite para filtrar"));
    table_ = makePickList(proxy_, QStringLiteral("dbgPesquisa"), this);
    table_->resizeColumnsToContents();

    QDialogButtonBox* buttons = makeOkCancelButtons(this);
    connect(table_, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (paged_) paged_->narrow(text.toStdString());
        else proxy_->setFilterFixedString(text);
        if (proxy_->rowCount() > 0) table_->selectRow(0);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addWidget(table_);
    layout->addWidget(buttons);

    // Start on the data set's current row.
    if (dataSet_.active() && dataSet_.recNo() > 0) {
        const QModelIndex current =
            proxy_->mapFromSource(proxy_->sourceModel()->index(dataSet_.recNo() - 1, 0));
        table_->selectRow(current.row());
    }
    search_->installEventFilter(this);
    search_->setFocus();
}

// Up and down in the search box move through the list while typing.
bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(table_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SearchDialog::accept() {
    const QModelIndexList selected = table_->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;  // nothing to pick yet
    pickedRow_ = proxy_->mapToSource(selected.first()).row();
    QDialog::accept();
}

bool SearchDialog::pick() {
    if (!dataSet_.active() || dataSet_.isEmpty()) {
        exec();  // shows the empty list; nothing can be picked
        return false;
    }
    if (exec() != QDialog::Accepted || pickedRow_ < 0) {
        if (paged_) paged_->narrow("");  // the whole list again, as it was offered
        return false;
    }
    dataSet_.setRecNo(pickedRow_ + 1);
    return true;
}

}  // namespace app
