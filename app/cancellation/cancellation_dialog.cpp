/*
 * Lets the attendant mark quantities on an order's lines and hands them to cancelLines(). The
 * marks live in the model; the quantity box is an editor for the current row only, reloaded by
 * currentChanged() whenever the row or its mark changes. Edits in the box go the other way,
 * through model_->mark(), and refresh() then shows the new order value. Nothing is written to the
 * database until confirm(), which closes the dialog only when the cancellation succeeded.
 */
#include "app/cancellation/cancellation_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/cancellation/cancellation_model.h"
#include "app/common/dialog_parts.h"
#include "platform/data/format.h"

namespace app::cancellation {

namespace {

QString currency(double v) { return QString::fromStdString(platform::FormatCurrency(v)); }

}  // namespace

CancellationDialog::CancellationDialog(platform::db::Connection& db, const CancelTab& tab,
                                       std::vector<SaleLine> lines, std::vector<Reason> reasons,
                                       CancelledBy by, QWidget* parent)
    : QDialog(parent), db_(db), tab_(tab), reasons_(std::move(reasons)), by_(std::move(by)) {
    setObjectName(QStringLiteral("cancelamento"));
    setWindowTitle(QStringLiteral("Cancelar produtos"));
    setModal(true);
    resize(720, 460);

    auto* title = new QLabel(
        QStringLiteral("Pedido %1 — comanda %2")
            .arg(QString::fromStdString(tab.dsComanda), QString::fromStdString(tab.key.nrComanda)),
        this);
    title->setObjectName(QStringLiteral("titulo"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    model_ = new CancellationModel(std::move(lines), this);
    lines_ = makePickList(model_, QStringLiteral("linhas"), this);
    lines_->horizontalHeader()->setSectionResizeMode(CancellationModel::Produto, QHeaderView::Stretch);
    // Otherwise the last column, Cancelar, would take spare width that is meant for the product
    // name.
    lines_->horizontalHeader()->setStretchLastSection(false);
    // The filter sees Space before the table does, so the key can mark a line instead of acting on
    // the selection.
    lines_->installEventFilter(this);

    quantity_ = new QDoubleSpinBox(this);
    quantity_->setObjectName(QStringLiteral("quantidade"));
    quantity_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));  // decimal comma
    quantity_->setDecimals(3);
    // Nothing can be entered until currentChanged() sets the limit for a line.
    quantity_->setRange(0, 0);
    reason_ = new QComboBox(this);
    reason_->setObjectName(QStringLiteral("motivo"));
    // This entry takes index 0 and moves each reason up by one: combo index 3 is reasons_[2].
    // confirm() relies on that shift.
    reason_->addItem(QStringLiteral("Escolha o motivo"), QString());
    for (const Reason& r : reasons_)
        reason_->addItem(QString::fromStdString(r.text), QString::fromStdString(r.code));

    value_ = new QLabel(this);
    value_->setObjectName(QStringLiteral("valor"));
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("aviso"));
    notice_->setStyleSheet(QStringLiteral("color: #b00020;"));
    notice_->setWordWrap(true);
    auto* help = new QLabel(
        QStringLiteral("Setas: escolher o item · Espaço: marcar o item inteiro · Quantidade: "
                       "cancelar parte · F10: confirmar · Esc: sair"),
        this);

    confirm_ = new QPushButton(QStringLiteral("Confirmar (F10)"), this);
    confirm_->setObjectName(QStringLiteral("confirmar"));
    auto* leave = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    leave->setObjectName(QStringLiteral("sair"));
    // Push buttons in a QDialog are auto-default, so Enter in the quantity box could press one of
    // them. With both off, Enter neither confirms nor leaves.
    confirm_->setAutoDefault(false);
    leave->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Quantidade a cancelar"), quantity_);
    form->addRow(QStringLiteral("Motivo"), reason_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(value_, 1);
    buttons->addWidget(confirm_);
    buttons->addWidget(leave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lines_, 1);
    layout->addLayout(form);
    layout->addWidget(help);
    layout->addWidget(notice_);
    layout->addLayout(buttons);

    connect(lines_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentChanged(); });
    // valueChanged also fires when code changes the box. updating_ tells those changes from the
    // attendant's, which alone may alter the mark.
    connect(quantity_, &QDoubleSpinBox::valueChanged, this, [this](double q) {
        if (updating_) return;
        model_->mark(lines_->currentIndex().row(), q);
        refresh();
    });
    connect(confirm_, &QPushButton::clicked, this, &CancellationDialog::confirm);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    // The first line that can be cancelled is current.
    int first = 0;
    while (first < model_->rowCount() && !model_->markable(first)) ++first;
    // Past the last row there is no line to cancel, and the current index is left as it is.
    if (first < model_->rowCount()) lines_->setCurrentIndex(model_->index(first, 0));
    // Called directly because the selection signal does not fire when the current row has not
    // changed; the box and the order value must be set up in that case too.
    currentChanged();
    lines_->setFocus();
}

// Loads the box from the model for the current row. With no current row the index gives -1, which
// is not markable, so the box is disabled at 0.
void CancellationDialog::currentChanged() {
    const int row = lines_->currentIndex().row();
    // Moving from a line with 5 marked to a line of 2 with 1 marked, setRange() cuts the box from
    // 5 to 2 and emits valueChanged. Without the flag, that 2 would replace the mark of 1 on the
    // new row.
    updating_ = true;
    const bool markable = model_->markable(row);
    quantity_->setEnabled(markable);
    // The range goes before the value, because setValue() cuts to the range in force: a mark of 4
    // would become 2 under the previous line's limit of 2.
    quantity_->setRange(0, markable ? model_->line(row).quantidade : 0);
    quantity_->setValue(markable ? model_->marked(row) : 0);
    updating_ = false;
    refresh();
}

void CancellationDialog::refresh() {
    value_->setText(QStringLiteral("Valor do pedido: %1 → %2")
                        .arg(currency(model_->valueNow()), currency(model_->valueAfter())));
}

bool CancellationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lines_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        const int row = lines_->currentIndex().row();
        if (!model_->markable(row)) {
            notice_->setText(QStringLiteral("Este item já está cancelado."));
        } else {
            model_->toggle(row);
            // The box does not listen to the model, so it has to be reloaded after the toggle.
            currentChanged();
        }
        // Consumes the key, so the table does not handle Space as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Key presses that the focused widget ignores travel up to the dialog and arrive here. Esc goes on
// to QDialog, which rejects.
void CancellationDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CancellationDialog::confirm() {
    std::vector<CancelRequest> requests;
    // Gathers marks from the whole table, not just the current row, so several lines go into one
    // cancellation.
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->marked(row) > 0) requests.push_back({model_->line(row).item, model_->marked(row)});
    if (requests.empty()) {
        notice_->setText(QStringLiteral("Marque ao menos um produto para cancelar."));
        lines_->setFocus();
        return;
    }
    const int choice = reason_->currentIndex();
    // Covers both the prompt at index 0 and -1, which a combo box gives for no selection. It also
    // keeps choice - 1 below from going under zero.
    if (choice <= 0) {
        notice_->setText(QStringLiteral("Escolha o motivo do cancelamento."));
        reason_->setFocus();
        return;
    }
    try {
        cancelled_ = cancelLines(db_, tab_.key, requests, reasons_[static_cast<size_t>(choice - 1)], by_);
    } catch (const CancellationRefused& e) {
        // This handler stands before the one for std::exception because CancellationRefused
        // derives from it; in the other order a refusal would show as a critical message. The
        // dialog stays open with the marks kept, so the attendant can correct them.
        notice_->setText(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception& e) {
        showOkMessage(QMessageBox::Critical, QStringLiteral("Cancelar produtos"),
                      QStringLiteral("Não foi possível cancelar os produtos. Nada foi cancelado."),
                      this, QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after cancelLines() returned, so Accepted means that cancelled_ holds its
    // result.
    accept();
}

}  // namespace app::cancellation
