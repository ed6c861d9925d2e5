/*
 * Lets an attendant settle an amount with several payment forms, mostly from the keyboard, and
 * keeps the widgets in step with a PaymentLedger that holds the figures. A form is chosen by code
 * or from the list, which opens the amount field; an accepted amount becomes a ledger line, the
 * entry is cleared and the boxes and table are drawn again. The ledger sends no signals, so
 * whatever changes it here must call refresh() afterwards. The panel never closes anything itself:
 * it emits confirmRequested or cancelRequested, and its owner calls confirm() to learn whether the
 * payment may stand.
 */
#include "app/payment/payment_panel.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace app::payment {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// "002" and "2" name the same form; other codes must match (any case).
std::string codeKey(const std::string& code) {
    // Only all-digit codes lose their leading zeros; an empty code is not numeric and keeps an
    // empty key.
    const bool digits = !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits) return QString::fromStdString(code).trimmed().toUpper().toStdString();
    const size_t first = code.find_first_not_of('0');
    // A code of zeros only has no first other digit, so "000" becomes "0" rather than an empty
    // key.
    return first == std::string::npos ? "0" : code.substr(first);
}

QLabel* amountBox(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont f = label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    label->setFont(f);
    return label;
}

}  // namespace

PaymentPanel::PaymentPanel(std::vector<PaymentForm> forms, int64_t dueCents, QWidget* parent)
    : QWidget(parent), forms_(std::move(forms)), ledger_(dueCents) {
    // Sorting comes before the list is filled and before a pointer into forms_ is taken: list row
    // i must stay forms_[i]. The order is that of text, so "10" comes before "2" but "002" before
    // "010"; equal codes keep the order they were handed in.
    std::stable_sort(forms_.begin(), forms_.end(),
                     [](const PaymentForm& a, const PaymentForm& b) { return a.code < b.code; });
    auto* layout = new QVBoxLayout(this);

    auto* totals = new QGridLayout;
    due_ = amountBox(QStringLiteral("lblTotal"), this);
    paid_ = amountBox(QStringLiteral("lblPago"), this);
    missing_ = amountBox(QStringLiteral("lblFalta"), this);
    change_ = amountBox(QStringLiteral("lblTroco"), this);
    const QString titles[] = {QStringLiteral("Total a pagar"), QStringLiteral("Pago"),
                              QStringLiteral("Falta"), QStringLiteral("Troco")};
    QLabel* boxes[] = {due_, paid_, missing_, change_};
    for (int i = 0; i < 4; ++i) {
        totals->addWidget(new QLabel(titles[i], this), 0, i);
        totals->addWidget(boxes[i], 1, i);
    }
    layout->addLayout(totals);

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Formas de pagamento"), this));
    formList_ = new QListWidget(this);
    formList_->setObjectName(QStringLiteral("lstFormas"));
    for (const PaymentForm& f : forms_)
        formList_->addItem(q(f.code) + QStringLiteral("  ") + q(f.name));
    left->addWidget(formList_, 1);
    middle->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Pagamentos"), this));
    lines_ = new QTableWidget(0, 2, this);
    lines_->setObjectName(QStringLiteral("grdPagamentos"));
    lines_->setHorizontalHeaderLabels({QStringLiteral("Forma"), QStringLiteral("Valor")});
    lines_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    lines_->verticalHeader()->hide();
    lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lines_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lines_->setSelectionMode(QAbstractItemView::SingleSelection);
    right->addWidget(lines_, 1);
    middle->addLayout(right, 1);
    layout->addLayout(middle, 1);

    auto* entry = new QFormLayout;
    codeEdit_ = new QLineEdit(this);
    codeEdit_->setObjectName(QStringLiteral("edtForma"));
    codeEdit_->setMaxLength(3);
    chosenName_ = new QLabel(this);
    chosenName_->setObjectName(QStringLiteral("lblFormaEscolhida"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(codeEdit_);
    codeRow->addWidget(chosenName_, 1);
    entry->addRow(QStringLiteral("Forma (código):"), codeRow);
    amountLabel_ = new QLabel(QStringLiteral("Valor:"), this);
    amountLabel_->setObjectName(QStringLiteral("lblValor"));
    amountEdit_ = new QLineEdit(this);
    amountEdit_->setObjectName(QStringLiteral("edtValor"));
    amountEdit_->setEnabled(false);
    entry->addRow(amountLabel_, amountEdit_);
    layout->addLayout(entry);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("lblAviso"));
    notice_->setWordWrap(true);
    layout->addWidget(notice_);
    auto* keys = new QLabel(
        QStringLiteral("Código + Enter: forma · Enter: lança o valor · Del: remove o pagamento · "
                       "F12: confirma · Esc: volta / cancela"),
        this);
    keys->setWordWrap(true);
    layout->addWidget(keys);

    // The filter sees a key before the focused widget does, and only for these four. A new input
    // box has to be added here, or F12 and Esc will not reach the panel from it.
    for (QWidget* w : std::initializer_list<QWidget*>{codeEdit_, amountEdit_, formList_, lines_})
        w->installEventFilter(this);
    // Each call links one pair, giving code, list, amount, lines; the pairs must be set in this
    // order to form the chain.
    setTabOrder(codeEdit_, formList_);
    setTabOrder(formList_, amountEdit_);
    setTabOrder(amountEdit_, lines_);
    connect(codeEdit_, &QLineEdit::returnPressed, this, &PaymentPanel::codeEntered);
    connect(amountEdit_, &QLineEdit::returnPressed, this, &PaymentPanel::amountEntered);
    // The row is used directly as an index into forms_, which holds because the list is filled
    // once, in the same order, and never sorted by itself.
    connect(formList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        choose(forms_.at(static_cast<size_t>(formList_->row(item))));
    });
    refresh();
    if (forms_.empty()) say(QStringLiteral("Não há formas de pagamento para este caixa."), true);
}

// The pointer goes into forms_, which does not change after construction, so it stays valid as
// long as the panel. Both sides go through codeKey; if two codes share a key, the first in sorted
// order wins.
const PaymentForm* PaymentPanel::formOf(const std::string& code) const {
    const std::string key = codeKey(code);
    for (const PaymentForm& f : forms_)
        if (codeKey(f.code) == key) return &f;
    return nullptr;
}

// Lines already taken are kept and measured against the new amount, so a covered payment may
// become short or start to give change. An amount already proposed in the entry field is not
// recalculated.
void PaymentPanel::setDue(int64_t cents) {
    ledger_.setDue(cents);
    refresh();
}

// Only checks and explains; it emits nothing and leaves the ledger alone, so it can be called
// again after a refusal. The amount due is tested first because covered() merely compares paid
// with due, and a due of 0 would pass with no line taken.
bool PaymentPanel::confirm() {
    if (ledger_.due() <= 0) {
        say(QStringLiteral("Não há valor a pagar."), true);
        return false;
    }
    if (!ledger_.covered()) {
        say(QStringLiteral("Os pagamentos não cobrem o valor a pagar: faltam %1.")
                .arg(q(centsText(ledger_.missing()))),
            true);
        focusCode();
        return false;
    }
    return true;
}

QString PaymentPanel::notice() const { return notice_->text(); }

void PaymentPanel::focusCode() { codeEdit_->setFocus(); }

// Returning true ends the key's journey. This matters for Esc in the amount field: passed on, it
// could reach the surrounding QDialog, which closes on Esc, when it should only give up the chosen
// form. Enter is not handled here and reaches the line edits, whose returnPressed signals drive
// the entry.
bool PaymentPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F12) {
        emit confirmRequested();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (watched == amountEdit_) {
            dropChoice();
            return true;
        }
        emit cancelRequested();
        return true;
    }
    if (watched == lines_ && key == Qt::Key_Delete) {
        removeSelectedLine();
        return true;
    }
    if (watched == codeEdit_ && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        formList_->setFocus();
        // The first arrow press only moves into the list, selecting its first row if none is
        // current; a row selected earlier is kept.
        if (!formList_->currentItem() && formList_->count() > 0) formList_->setCurrentRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The code field is empty and focused again after each accepted amount, so a further Enter asks
// for confirmation: code, Enter, amount, Enter, Enter completes a payment.
void PaymentPanel::codeEntered() {
    const std::string code = codeEdit_->text().trimmed().toStdString();
    if (code.empty()) {
        emit confirmRequested();
        return;
    }
    if (const PaymentForm* form = formOf(code))
        choose(*form);
    else
        say(QStringLiteral("Não há forma de pagamento com o código %1.").arg(q(code)), true);
}

// The address of the form is kept in chosen_ until dropChoice(), so the argument must be an
// element of forms_, never a temporary. Both callers pass one.
void PaymentPanel::choose(const PaymentForm& form) {
    if (ledger_.missing() == 0) {
        say(QStringLiteral("O valor a pagar já está coberto. F12 confirma."), true);
        focusCode();
        return;
    }
    chosen_ = &form;
    codeEdit_->setText(q(form.code));
    chosenName_->setText(q(form.name));
    amountLabel_->setText(form.givesChange() ? QStringLiteral("Troco para:")
                                             : QStringLiteral("Valor:"));
    // A disabled widget cannot take the focus, so the field is enabled before setFocus().
    amountEdit_->setEnabled(true);
    // Proposes the whole rest: with 80,00 due and 30,00 paid the field shows "50,00". It is
    // selected, so Enter accepts it and typing replaces it.
    amountEdit_->setText(q(centsInput(ledger_.missing())));
    amountEdit_->selectAll();
    amountEdit_->setFocus();
    say(form.givesChange() ? QStringLiteral("Informe quanto o cliente vai entregar em %1.")
                                 .arg(q(form.name))
                           : QStringLiteral("Informe o valor em %1.").arg(q(form.name)),
        false);
}

// Text that is no amount and an amount the ledger refuses both leave the choice and the typed text
// in place, selected for correction. With 50,00 due, "100" in a form that gives change is taken as
// 10000 cents, and the notice then names a change of R$ 50,00.
void PaymentPanel::amountEntered() {
    if (!chosen_) return;
    const std::string typed = amountEdit_->text().toStdString();
    const auto cents = parseCents(typed);
    if (!cents) {
        say(QStringLiteral("Valor inválido: %1.").arg(q(typed)), true);
        amountEdit_->selectAll();
        return;
    }
    const std::string refusal = ledger_.add(*chosen_, *cents);
    if (!refusal.empty()) {
        say(q(refusal), true);
        amountEdit_->selectAll();
        return;
    }
    // The choice is dropped only once the ledger has the line; the line holds its own copy of the
    // form, so clearing chosen_ does not affect it.
    dropChoice();
    refresh();
    if (ledger_.covered())
        say(ledger_.change() > 0
                ? QStringLiteral("Valor coberto. Troco: %1. F12 confirma.")
                      .arg(q(centsText(ledger_.change())))
                : QStringLiteral("Valor coberto. F12 confirma."),
            false);
    else
        say(QStringLiteral("Faltam %1.").arg(q(centsText(ledger_.missing()))), false);
}

// Returns the entry to its resting state without touching ledger or notice. The focus is set last,
// because disabling the focused amount field would otherwise leave Qt to pick the next widget.
void PaymentPanel::dropChoice() {
    chosen_ = nullptr;
    codeEdit_->clear();
    chosenName_->clear();
    amountLabel_->setText(QStringLiteral("Valor:"));
    amountEdit_->clear();
    amountEdit_->setEnabled(false);
    codeEdit_->setFocus();
}

// refresh() fills the table in ledger order, so the table row is also the ledger index; it is -1
// when no row is current.
void PaymentPanel::removeSelectedLine() {
    const int row = lines_->currentRow();
    if (row < 0) return;
    ledger_.remove(static_cast<size_t>(row));
    refresh();
    say(QStringLiteral("Pagamento removido. Faltam %1.").arg(q(centsText(ledger_.missing()))),
        false);
}

// Redraws everything from the ledger. setRowCount() cuts rows left over from a removed line, and
// setItem() hands the new item to the table, which deletes the one it replaces. The value column
// shows the amount handed over, change included.
void PaymentPanel::refresh() {
    due_->setText(q(centsText(ledger_.due())));
    paid_->setText(q(centsText(ledger_.paid())));
    missing_->setText(q(centsText(ledger_.missing())));
    change_->setText(q(centsText(ledger_.change())));
    lines_->setRowCount(static_cast<int>(ledger_.lines().size()));
    int row = 0;
    for (const PaymentLine& l : ledger_.lines()) {
        lines_->setItem(row, 0, new QTableWidgetItem(q(l.form.name)));
        auto* value = new QTableWidgetItem(q(centsText(l.cents)));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines_->setItem(row++, 1, value);
    }
}

// The text stays until the next call; the empty style sheet removes the red of an earlier refusal.
void PaymentPanel::say(const QString& text, bool refusal) {
    notice_->setText(text);
    notice_->setStyleSheet(refusal ? QStringLiteral("color: #b71c1c; font-weight: bold;")
                                   : QString());
}

}  // namespace app::payment
