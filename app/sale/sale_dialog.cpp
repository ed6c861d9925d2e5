/*
 * Runs the sale screen as one modal dialog: the constructor reads the order and the catalogue and
 * builds the widgets, run() shows them, and confirm, closeSystem or reject ends the screen by
 * setting action_, which run() returns. Browsing flows one way: a group fills the subgroups, then
 * group, subgroup and search text together feed refilter, whose first row becomes the selected
 * product. addSelected turns that product, the quantity and the remark into a line of lineModel_,
 * which holds recorded and new lines side by side. New lines live only there until confirm passes
 * them to writeLines.
 */
#include "app/sale/sale_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/sale/sale_messages.h"
#include "app/sale/sale_text.h"
#include "platform/data/format.h"

namespace app {

namespace {

// fromStdString reads the bytes as UTF-8 and toStdString gives UTF-8 back, so codes stored as item
// data return unchanged to the catalogue search.
QString qs(const std::string& s) { return QString::fromStdString(s); }

QString currency(double value) { return qs(platform::FormatCurrency(value)); }

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);  // Enter belongs to the fields, never to a button
    return b;
}

// A pick list whose columns the screen sizes itself, with rows of one height.
QTableView* table(QAbstractItemModel* model, const char* name, QWidget* parent) {
    QTableView* t = makePickList(model, QString::fromLatin1(name), parent);
    // With the last section left alone, only the columns that build() sets to Stretch take up the
    // spare width.
    t->horizontalHeader()->setStretchLastSection(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

}  // namespace

// When load() refuses the order, build() is skipped and the widget pointers stay null. The
// commands and the accessors of parts therefore need ready() to be true first; run() and reject()
// cope with both states.
SaleDialog::SaleDialog(platform::db::Connection& db, SaleContext context, SaleRequest request,
                       QWidget* parent)
    : QDialog(parent), db_(db), context_(std::move(context)), request_(std::move(request)) {
    // load() finds the order by this key, so it is set first. It is taken from the members because
    // the parameters have already been moved from.
    key_ = {context_.cdFilial, request_.nrVendaRest, request_.nrComanda};
    load();
    if (ready()) build();  // a refused order only gets its message from run()
}

// Each failed check sets refusal_ and returns, and an empty refusal_ is what ready() reports as
// success. The key is checked before the database is opened, and the order before the catalogue is
// read, so a refused order doesn't cost the largest read.
void SaleDialog::load() {
    if (key_.cdFilial.empty()) {
        refusal_ =
            QStringLiteral("A filial do caixa não está definida. A venda não pode ser aberta.");
        return;
    }
    if (key_.nrVendaRest.empty() || key_.nrComanda.empty()) {
        refusal_ = QStringLiteral("O pedido não foi informado. A venda não pode ser aberta.");
        return;
    }
    try {
        db_.open();
        tab_ = readTab(db_, key_);
        if (!tab_.found) {
            // No tab was read, so the only description at hand is the caller's; without one the
            // order number is shown.
            refusal_ =
                QStringLiteral("Pedido %1 não encontrado nesta filial.")
                    .arg(qs(request_.dsComanda.empty() ? key_.nrVendaRest : request_.dsComanda));
            return;
        }
        if (!acceptsItems(tab_.idStComanda)) {
            refusal_ = QStringLiteral("Este pedido não aceita mais produtos (situação %1).")
                           .arg(qs(tab_.idStComanda));
            return;
        }
        catalogue_ = SaleCatalogue::load(db_, key_.cdFilial);
        recorded_ = readItems(db_, key_);
    } catch (const std::exception& e) {
        // Only this path fills refusalDetails_, and run() relies on that to tell a technical
        // failure from a plain refusal. Nothing escapes the constructor for a std::exception
        // thrown by the reads.
        refusal_ = QStringLiteral("Não foi possível abrir a venda.");
        refusalDetails_ = QString::fromUtf8(e.what());
        writeLog("sale screen: order " + key_.nrVendaRest + " not opened: " + e.what());
    }
}

void SaleDialog::build() {
    // The description stored with the tab wins over the one the caller passed.
    const std::string description = tab_.dsComanda.empty() ? request_.dsComanda : tab_.dsComanda;
    setWindowTitle(QStringLiteral("Venda - %1").arg(qs(description)));
    resize(1100, 720);

    // Any other mode, the empty one included, adds nothing to the header.
    const std::string& mode = request_.idRetBalLoja;
    const QString fulfilment = mode == "S"   ? QStringLiteral(" · retirada no balcão")
                               : mode == "C" ? QStringLiteral(" · consumo no local")
                               : mode == "N" ? QStringLiteral(" · entrega")
                                             : QString();
    // The <b> tag makes the label show rich text, so the values are escaped to keep a "<" in a
    // description literal. All four go into one arg() call, which substitutes in a single pass: a
    // description containing "%2" is not filled in again.
    header_ =
        new QLabel(QStringLiteral("Pedido <b>%1</b> · comanda %2 · filial %3%4")
                       .arg(qs(description).toHtmlEscaped(), qs(key_.nrComanda).toHtmlEscaped(),
                            qs(key_.cdFilial).toHtmlEscaped(), fulfilment),
                   this);

    groups_ = new QListWidget(this);
    groups_->setObjectName(QStringLiteral("lstGrupos"));
    subgroups_ = new QListWidget(this);
    subgroups_->setObjectName(QStringLiteral("lstSubgrupos"));
    // This entry gets no UserRole data, so its code reads back as "", which the search takes as
    // all groups.
    groups_->addItem(QStringLiteral("Todos os grupos"));
    for (const SaleGroup& g : catalogue_.groups()) {
        // Passing the list as parent already appends the item; an addItem call is not needed.
        auto* item = new QListWidgetItem(qs(g.name), groups_);
        item->setData(Qt::UserRole, qs(g.code));
    }
    auto* browse = new QVBoxLayout;
    browse->addWidget(new QLabel(QStringLiteral("Grupos (F3)"), this));
    browse->addWidget(groups_, 3);
    browse->addWidget(new QLabel(QStringLiteral("Subgrupos"), this));
    browse->addWidget(subgroups_, 2);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtBusca"));
    search_->setPlaceholderText(QStringLiteral("Código ou parte do nome"));
    search_->setClearButtonEnabled(true);
    productModel_ = new SaleProductModel(catalogue_, this);
    products_ = table(productModel_, "dbgProdutos", this);
    // The name column takes what the fixed widths of 90 for the code and 110 for the price leave
    // over.
    products_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    products_->setColumnWidth(0, 90);
    products_->setColumnWidth(2, 110);
    price_ = new QLabel(this);
    price_->setObjectName(QStringLiteral("lblPreco"));

    quantity_ = new QLineEdit(QStringLiteral("1"), this);
    quantity_->setObjectName(QStringLiteral("edtQuantidade"));
    // Eight characters hold the longest text the pattern below allows: four digits, one separator
    // and three decimals, as in "9999,999".
    quantity_->setMaxLength(8);
    // The pattern only limits typing: an empty box, a lone comma or "0" also fit it. parseQuantity
    // decides whether the text is a usable quantity, in goToRemark and again in addSelected.
    quantity_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,4}([,.][0-9]{0,3})?")), quantity_));
    quantity_->setMaximumWidth(90);
    remark_ = new QLineEdit(this);
    remark_->setObjectName(QStringLiteral("edtObservacao"));
    remark_->setMaxLength(2000);
    remark_->setPlaceholderText(QStringLiteral("Ex.: sem cebola"));
    QPushButton* add = button(QStringLiteral("Adicionar (Enter)"), this);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Buscar (F2)"), this));
    searchRow->addWidget(search_, 1);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(new QLabel(QStringLiteral("Quantidade"), this));
    lineRow->addWidget(quantity_);
    lineRow->addWidget(new QLabel(QStringLiteral("Observação"), this));
    lineRow->addWidget(remark_, 1);
    lineRow->addWidget(add);
    auto* pick = new QVBoxLayout;
    pick->addLayout(searchRow);
    pick->addWidget(products_, 1);
    pick->addWidget(price_);
    pick->addLayout(lineRow);

    auto* top = new QHBoxLayout;
    top->addLayout(browse, 1);
    top->addLayout(pick, 3);

    lineModel_ = new SaleLinesModel(this);
    // The model receives its own copy, so lines added or removed on the screen leave recorded_ as
    // it was read.
    lineModel_->setLines(recorded_);
    lines_ = table(lineModel_, "dbgItens", this);
    // The product name (2) and the remark (6) share the spare width.
    lines_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    lines_->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("lblTotal"));
    QFont big = total_->font();
    // Scaling the label's own font keeps the total in proportion to the desktop's setting: 10
    // points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    total_->setFont(big);

    QPushButton* remove = button(QStringLiteral("Remover item (Del)"), this);
    QPushButton* ok = button(QStringLiteral("Confirmar (F12)"), this);
    ok->setObjectName(QStringLiteral("btnConfirmar"));
    QPushButton* closeAll = button(QStringLiteral("Fechar sistema"), this);
    closeAll->setObjectName(QStringLiteral("btnFecharSistema"));
    QPushButton* leave = button(QStringLiteral("Sair (Esc)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(closeAll);
    buttons->addWidget(leave);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addLayout(top, 3);
    layout->addWidget(new QLabel(QStringLiteral("Itens do pedido (F4)"), this));
    layout->addWidget(lines_, 2);
    layout->addWidget(total_);
    layout->addLayout(buttons);

    connect(search_, &QLineEdit::textChanged, this, [this] { refilter(); });
    connect(groups_, &QListWidget::currentRowChanged, this, [this] { groupChosen(); });
    connect(subgroups_, &QListWidget::currentRowChanged, this, [this] { refilter(); });
    connect(products_, &QTableView::doubleClicked, this, [this] { goToQuantity(); });
    // The connection belongs to the selection model the view has now; giving the view another
    // model would replace it and lose the signal. refilter therefore changes the rows inside the
    // same model.
    connect(products_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { selectedProductChanged(); });
    connect(add, &QPushButton::clicked, this, [this] { addSelected(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeSelectedLine(); });
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(closeAll, &QPushButton::clicked, this, [this] { closeSystem(); });
    // This goes through the override of reject(), so the button asks about unconfirmed lines just
    // as Esc does.
    connect(leave, &QPushButton::clicked, this, [this] { reject(); });
    // The shortcuts have the dialog as parent and keep Qt's window context, so they work whichever
    // field has the focus.
    auto shortcut = [this](QKeySequence keys, auto action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_F2), [this] { backToSearch(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { groups_->setFocus(); });
    // With no current line the last one is selected, so that Del has something to act on at once;
    // a choice already made is kept.
    shortcut(QKeySequence(Qt::Key_F4), [this] {
        lines_->setFocus();
        if (!lines_->currentIndex().isValid() && lineModel_->rowCount() > 0)
            lines_->selectRow(lineModel_->rowCount() - 1);
    });
    shortcut(QKeySequence(Qt::Key_F12), [this] { confirm(); });

    // The fields see a key before the dialog does, so Enter and Esc must be caught at each of
    // them. The casts give the braced list a single element type.
    for (QObject* o : {static_cast<QObject*>(search_), static_cast<QObject*>(products_),
                       static_cast<QObject*>(quantity_), static_cast<QObject*>(remark_),
                       static_cast<QObject*>(lines_), static_cast<QObject*>(groups_),
                       static_cast<QObject*>(subgroups_)})
        o->installEventFilter(this);

    // This must follow the connections: the change of row from none to 0 is the signal that runs
    // groupChosen, which ends in refilter.
    groups_->setCurrentRow(0);  // fills the subgroups and the list
    updateTotal();
    search_->setFocus();
}

// Blocks in exec() until done() or QDialog::reject() ends the dialog. An order that was not opened
// shows its message instead and answers "".
std::string SaleDialog::run() {
    if (!ready()) {
        if (refusalDetails_.isEmpty())
            refuseSale(refusal_);
        else
            failSale(parentWidget(), refusal_, refusalDetails_);
        action_.clear();
        return action_;
    }
    exec();
    return action_;
}

// --- browsing and search

void SaleDialog::groupChosen() {
    // Clearing and refilling the list changes its current row, and each change would run refilter
    // against a half-filled list. Blocking the signals leaves the single call at the end, once the
    // first entry is current.
    const QSignalBlocker quiet(subgroups_);
    subgroups_->clear();
    subgroups_->addItem(QStringLiteral("Todos"));
    const QListWidgetItem* g = groups_->currentItem();
    const std::string code = g ? g->data(Qt::UserRole).toString().toStdString() : std::string();
    for (const SaleGroup& group : catalogue_.groups())
        if (group.code == code)
            for (const SaleSubgroup& s : group.subgroups) {
                auto* item = new QListWidgetItem(qs(s.name), subgroups_);
                item->setData(Qt::UserRole, qs(s.code));
            }
    subgroups_->setCurrentRow(0);
    refilter();
}

// A model reset drops the view's current row without announcing it, so the selection is made anew
// each time. Selecting row 0 leads to selectedProductChanged through the signal, and Enter after
// typing takes the first match.
void SaleDialog::refilter() {
    // No current item, or an entry without a code, gives "" and so leaves that filter open.
    auto chosen = [](const QListWidget* list) {
        const QListWidgetItem* item = list->currentItem();
        return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
    };
    catalogue_.search(search_->text().toStdString(), chosen(groups_), chosen(subgroups_), scratch_);
    // The two vectors are swapped: afterwards scratch_ holds the previous result, and the next
    // search overwrites it using the memory it already has.
    productModel_->setRows(scratch_);
    // Selecting the first row tells of the product; an empty list is told here.
    if (productModel_->rowCount() > 0)
        products_->selectRow(0);
    else
        selectedProductChanged();
}

// Follows the current row, not the selection, and gives null when the list is empty. The pointer
// leads into the catalogue's products, so a later refilter changes which product is current but
// leaves this one readable.
const SaleProduct* SaleDialog::selectedProduct() const {
    const QModelIndex current = products_->currentIndex();
    return current.isValid() ? productModel_->product(current.row()) : nullptr;
}

void SaleDialog::selectedProductChanged() {
    // The empty catalogue is tested first to tell a branch without prices from a search that found
    // nothing.
    if (catalogue_.products().empty()) {
        price_->setText(QStringLiteral("Nenhum produto com preço nesta filial."));
    } else if (const SaleProduct* p = selectedProduct()) {
        price_->setText(
            QStringLiteral("%1 · preço unitário %2").arg(qs(p->name), currency(p->price)));
    } else {
        price_->setText(QStringLiteral("Nenhum produto encontrado."));
    }
}

// --- the line being typed

void SaleDialog::goToQuantity() {
    // Without a product the focus stays where it is, and the label under the list already says
    // that none was found.
    if (!selectedProduct()) return;
    quantity_->setFocus();
    // Selecting the text lets the first digit typed replace the default "1".
    quantity_->selectAll();
}

// Checks the quantity before letting the focus go on, and is the one place that words the
// complaint; addSelected calls it for that reason when the quantity is bad.
void SaleDialog::goToRemark() {
    if (!parseQuantity(quantity_->text().toStdString())) {
        warnSale(
            QStringLiteral("Quantidade inválida: informe um número maior que zero "
                           "(até 9999, com até 3 decimais)."));
        quantity_->setFocus();
        quantity_->selectAll();
        return;
    }
    remark_->setFocus();
    remark_->selectAll();
}

// Moves the focus and nothing else: quantity and remark keep their text, which addSelected resets
// after a line is added.
void SaleDialog::backToSearch() {
    search_->setFocus();
    search_->selectAll();
}

// Checks the product first, then the quantity, and changes nothing until both are good. The line
// is appended as it stands: adding the same product twice gives two lines, which can carry
// different remarks.
bool SaleDialog::addSelected() {
    const SaleProduct* p = selectedProduct();
    if (!p) {
        warnSale(QStringLiteral("Escolha um produto da lista."));
        backToSearch();
        return false;
    }
    // Parsed again because the button and this public command can get here without passing through
    // goToRemark.
    const std::optional<double> q = parseQuantity(quantity_->text().toStdString());
    if (!q) {
        goToRemark();  // says why and goes back to the quantity
        return false;
    }
    // Name and price are copied from the catalogue as loaded when the screen opened.
    SaleLine line;
    line.cdProduto = p->code;
    line.nmProduto = p->name;
    line.quantidade = *q;
    line.preco = p->price;
    line.observacao = remark_->text().trimmed().toStdString();
    line.status = "1";
    lineModel_->append(std::move(line));
    lines_->scrollToBottom();
    updateTotal();
    quantity_->setText(QStringLiteral("1"));
    remark_->clear();
    // Clearing a non-empty search runs refilter through textChanged, so the list shows the chosen
    // group again from its first row. The group and subgroup stay chosen for the next product.
    search_->clear();
    backToSearch();
    return true;
}

bool SaleDialog::removeSelectedLine() {
    const QModelIndex current = lines_->currentIndex();
    if (!current.isValid()) {
        warnSale(QStringLiteral("Escolha na lista de itens o item a remover."));
        return false;
    }
    // A valid index lies within the model's rows, so its row can index the lines directly.
    if (lineModel_->lines()[static_cast<size_t>(current.row())].confirmed()) {
        refuseSale(
            QStringLiteral("Este item já está gravado no pedido e não pode ser "
                           "removido aqui. Use o cancelamento de produto."));
        return false;
    }
    lineModel_->remove(current.row());
    updateTotal();
    return true;
}

void SaleDialog::updateTotal() {
    const std::vector<SaleLine> fresh = lineModel_->pending();
    QString text =
        QStringLiteral("Total do pedido: %1").arg(currency(orderTotal(lineModel_->lines())));
    if (!fresh.empty())
        text += QStringLiteral("   (novos: %1 %2, %3, não confirmados)")
                    .arg(fresh.size())
                    .arg(fresh.size() == 1 ? QStringLiteral("item") : QStringLiteral("itens"))
                    .arg(currency(orderTotal(fresh)));
    total_->setText(text);
}

// --- leaving

bool SaleDialog::confirm() {
    // The write works on a copy. If it fails, the model still holds the lines as pending and the
    // screen stays open, so the attendant can try again or remove some.
    const std::vector<SaleLine> fresh = lineModel_->pending();
    if (fresh.empty()) {
        warnSale(QStringLiteral("Nenhum produto novo para gravar."));
        backToSearch();
        return false;
    }
    const std::string cdLoja = tab_.cdLoja.empty() ? context_.cdLoja : tab_.cdLoja;
    try {
        const std::vector<std::string> numbers =
            writeLines(db_, key_, cdLoja, request_.idOrigemVenda(), fresh);
        writeLog("sale: order " + key_.nrVendaRest + " tab " + key_.nrComanda + ": items " +
                 numbers.front() + " to " + numbers.back() + " written by operator " +
                 context_.cdOperador + " at till " + context_.cdCaixa);
    } catch (const SaleRefused& e) {
        // A refusal carries its own text for the attendant and is not logged; other failures are
        // logged and shown with a fixed text and the technical details.
        refuseSale(QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        writeLog("sale: order " + key_.nrVendaRest + " tab " + key_.nrComanda +
                 ": items not written: " + e.what());
        failSale(this,
                 QStringLiteral("Os produtos não foram gravados; o pedido ficou como estava."),
                 QString::fromUtf8(e.what()));
        return false;
    }
    action_.clear();
    // The written lines still count as pending in the model, so leaving through reject() would ask
    // about losing them. done() closes without that question.
    done(QDialog::Accepted);
    return true;
}

// Answering no leaves the screen and action_ untouched. After a yes, done() skips the second
// question that reject() would ask about the same lines.
void SaleDialog::closeSystem() {
    const int fresh = lineModel_->pendingCount();
    const QString question =
        fresh > 0 ? QStringLiteral(
                        "Há %1 produto(s) não confirmado(s), que não serão gravados. "
                        "Fechar o sistema mesmo assim?")
                        .arg(fresh)
                  : QStringLiteral("Fechar o sistema? O atendimento será encerrado.");
    if (!askSale(question)) return;
    // Set before done(), because run() returns it as soon as exec() ends.
    action_ = kFechaSistema;
    done(QDialog::Accepted);
}

// The model is null when the screen was never built, which counts as nothing pending. Returning
// without calling the base class keeps the dialog open, also when the window's close button led
// here.
void SaleDialog::reject() {
    const int fresh = lineModel_ ? lineModel_->pendingCount() : 0;
    if (fresh > 0 &&
        !askSale(
            QStringLiteral("Há %1 produto(s) não confirmado(s). Sair sem gravá-los?").arg(fresh)))
        return;
    action_.clear();
    QDialog::reject();
}

// Returning true swallows the key, which keeps Enter and Esc from reaching the dialog's own
// handling; keys not named here pass on to the field. Esc in the search or the lists thus ends in
// reject().
bool SaleDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    if (watched == search_) {
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
            key == Qt::Key_PageDown) {
            // The list moves while the focus stays in the search box, so typing can go on. The
            // event passes through this filter again with products_ as the target, matches no case
            // there and reaches the table.
            QCoreApplication::sendEvent(products_, event);
            return true;
        }
        if (isEnter(k)) {
            goToQuantity();
            return true;
        }
    } else if (watched == products_ && isEnter(k)) {
        goToQuantity();
        return true;
    } else if (watched == quantity_ || watched == remark_) {
        if (key == Qt::Key_Escape) {
            backToSearch();  // the line being typed is dropped, the screen stays
            return true;
        }
        if (isEnter(k)) {
            if (watched == quantity_)
                goToRemark();
            else
                addSelected();
            return true;
        }
    } else if (watched == lines_ && key == Qt::Key_Delete) {
        removeSelectedLine();
        return true;
    } else if ((watched == groups_ || watched == subgroups_) && isEnter(k)) {
        if (watched == groups_ && subgroups_->count() > 1)
            subgroups_->setFocus();
        else
            backToSearch();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SaleDialog::writeLog(const std::string& line) const {
    // Calling an empty std::function throws, and the host may leave the log unset.
    if (context_.log) context_.log(line);
}

}  // namespace app
