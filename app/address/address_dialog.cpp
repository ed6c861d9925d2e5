/*
 * Lets the attendant edit a delivery address and pick its district, then builds the packet for the
 * desk. The constructor reads the city and its districts once; after that, typing narrows the list
 * in memory. The list's selected row, not the text in the district box, is the chosen district,
 * and the fee and time labels follow it. Confirming goes through save(), which either stores the
 * packet that run() returns or leaves a message and keeps the dialog open.
 */
#include "app/address/address_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "app/address/district_model.h"
#include "app/common/dialog_parts.h"
#include "app/common/field_limit.h"
#include "platform/data/format.h"
#include "schema/schema.h"

namespace app {

namespace {

// The column name also becomes the box's object name and its key in edits_. A new entry needs a
// width in the schema, and fill() and save() must handle it by name, or its text is neither shown
// nor saved.
struct Box {
    const char* column;  // its width in the schema is the box's, in characters
    const char* label;
};

// Labels carry their Alt key ("&").
const Box kBoxes[] = {
    {"DSENDECONS", "&Rua *"},
    {"NRENDECONS", "Nú&mero"},
    {"DSCOMPLENDECONS", "&Complemento"},
    {"DSREFERENDECONS", "R&eferência"},
    {"NRCEPCONS", "CE&P"},
};

int columnWidth(const char* column) { return schema::columnLimits().at(column).width; }

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

AddressDialog::AddressDialog(platform::db::Connection& db, Request request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)) {
    setObjectName(QStringLiteral("frmEnderecoEntrega"));
    setWindowTitle(QStringLiteral("Endereço de entrega"));
    resize(620, 560);
    const DeliveryAddress given = addressFromPacket(request_.address);
    // The codes of the given address count only when no city is found for the branch. An order
    // from another city therefore opens with the branch's districts.
    cityOf_ = deliveryCity(db, request_.cdFilial, given.cdPais, given.sgEstado, given.cdMunicipio);
    districts_ = new DistrictModel(cityDistricts(db, cityOf_), this);

    auto* layout = new QVBoxLayout(this);
    QString who = q(request_.nmConsumidor);
    // With a name and an order number, the header joins them as "name - comanda 12"; without a
    // name the dash is left out.
    if (!request_.nrComanda.empty())
        who += (who.isEmpty() ? QString() : QStringLiteral(" - ")) +
               QStringLiteral("comanda %1").arg(q(request_.nrComanda));
    auto* header = new QLabel(who, this);
    header->setObjectName(QStringLiteral("lblConsumidor"));
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    layout->addWidget(header);

    auto* form = new QFormLayout;
    for (const Box& b : kBoxes) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.column));
        limitCharacters(e, columnWidth(b.column));
        // Takes digits and hyphens, and also nothing at all, so the postal code may stay empty.
        if (std::string(b.column) == "NRCEPCONS")
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), e));
        form->addRow(QString::fromUtf8(b.label), e);
        edits_.emplace_back(b.column, e);
    }
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("edtBairro"));
    search_->setPlaceholderText(QStringLiteral("Digite parte do nome do bairro"));
    limitCharacters(search_, columnWidth("NMBAIRRO"));
    form->addRow(QStringLiteral("&Bairro *"), search_);
    layout->addLayout(form);

    list_ = makePickList(districts_, QStringLiteral("dbgBairros"), this);
    // Tab skips the list; the arrow keys reach it through eventFilter while the focus stays in the
    // district box.
    list_->setFocusPolicy(Qt::ClickFocus);  // the district box moves through it
    list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->horizontalHeader()->setStretchLastSection(false);
    layout->addWidget(list_, 1);
    if (districts_->empty()) {
        auto* none = new QLabel(QStringLiteral("Não há bairros cadastrados para a cidade da filial."), this);
        none->setObjectName(QStringLiteral("lblSemBairros"));
        layout->addWidget(none);
    }

    auto* facts = new QFormLayout;
    fee_ = new QLabel(this);
    fee_->setObjectName(QStringLiteral("lblTaxaEntrega"));
    time_ = new QLabel(this);
    time_->setObjectName(QStringLiteral("lblTempoEntrega"));
    city_ = new QLabel(cityOf_.found() ? QStringLiteral("%1 - %2").arg(q(cityOf_.nmMunicipio), q(cityOf_.sgEstado))
                                       : QStringLiteral("Cidade da filial não cadastrada"),
                       this);
    city_->setObjectName(QStringLiteral("lblCidade"));
    facts->addRow(QStringLiteral("Taxa de entrega"), fee_);
    facts->addRow(QStringLiteral("Tempo de entrega"), time_);
    facts->addRow(QStringLiteral("Cidade"), city_);
    layout->addLayout(facts);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* gravar = buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    gravar->setObjectName(QStringLiteral("btnGravar"));
    // Enter in one of the address boxes triggers this button. In the district box eventFilter
    // consumes the key first.
    gravar->setDefault(true);
    buttons->addButton(QStringLiteral("Sair"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnSair"));
    // accept() is virtual, so this runs the override below with its checks, not the plain close.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(search_, &QLineEdit::textChanged, this, &AddressDialog::narrow);
    // Tied to the present selection model. Giving the view another model would create a new one
    // and lose this connection.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { showChosen(); });
    search_->installEventFilter(this);

    // Comes last because it writes to the boxes, the list and the fee and time labels, which must
    // all exist by now.
    fill(given);
    edit("DSENDECONS")->setFocus();
}

// Gives null for a name that is not in kBoxes. The callers here use the result unchecked, so they
// must pass one of those names.
QLineEdit* AddressDialog::edit(const std::string& column) const {
    for (const auto& [name, e] : edits_)
        if (name == column) return e;
    return nullptr;
}

void AddressDialog::fill(const DeliveryAddress& a) {
    edit("DSENDECONS")->setText(q(a.dsEndeCons));
    edit("NRENDECONS")->setText(q(a.nrEndeCons));
    edit("DSCOMPLENDECONS")->setText(q(a.dsComplEndeCons));
    edit("DSREFERENDECONS")->setText(q(a.dsReferEndeCons));
    edit("NRCEPCONS")->setText(q(a.nrCepCons));
    // The order's district when it is one of the city's; otherwise none is chosen.
    const bool sameCity = a.cdPais == cityOf_.cdPais && a.sgEstado == cityOf_.sgEstado &&
                          a.cdMunicipio == cityOf_.cdMunicipio;
    if (sameCity && !a.cdBairro.empty()) takeDistrict(a.cdBairro);
    // Needed when no district was taken, so that the labels show dashes and not blanks.
    showChosen();
}

void AddressDialog::takeDistrict(const std::string& cdBairro) {
    // The filter is cleared before the search, because row numbers refer to the list as shown and
    // the district might be filtered out of it.
    districts_->narrow(QString());
    const int row = districts_->rowOf(cdBairro);
    // A code that is not in the list leaves the box's text alone and selects nothing.
    if (row < 0) return;
    // Named in the box and highlighted in the whole list, so the other
    // districts stay in sight until the attendant types again.
    const QSignalBlocker keepList(search_);
    // Were the signal not blocked, this text would run narrow(), which shortens the list and
    // selects its first match, possibly another district whose name contains this one.
    search_->setText(q(districts_->district(row).nmBairro));
    list_->selectRow(row);
    list_->scrollTo(districts_->index(row, 0));
    showChosen();
}

void AddressDialog::narrow(const QString& text) {
    // Narrowed before the selection below, so that row 0 is the first match and not the first
    // district of the city.
    districts_->narrow(text);
    // Typing picks the first district that matches; an empty box picks none,
    // so that no district is ever taken without the attendant seeing it.
    if (!text.trimmed().isEmpty() && districts_->rowCount() > 0) list_->selectRow(0);
    // Called directly, since the view's signal stays quiet when the current row does not change.
    showChosen();
}

// A row can be current without being selected, so both are tested. The pointer leads into the
// model's data; use it at once and do not hold it while the list is narrowed again.
const District* AddressDialog::chosenDistrict() const {
    const QModelIndex current = list_->selectionModel()->currentIndex();
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), {})) return nullptr;
    return &districts_->district(current.row());
}

// A dash stands for no district, or for one without a recorded time. A fee of zero is shown as an
// amount, not as a dash.
void AddressDialog::showChosen() {
    const District* d = chosenDistrict();
    fee_->setText(d ? q(platform::FormatCurrency(d->vrTxEntrega)) : QStringLiteral("-"));
    time_->setText(d && !d->qtHoraEntrega.empty() ? q(deliveryTimeText(d->qtHoraEntrega))
                                                  : QStringLiteral("-"));
}

bool AddressDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // With nothing chosen yet, the first press picks the top row instead of moving on
                // from it.
                if (!chosenDistrict() && districts_->rowCount() > 0) {
                    list_->selectRow(0);
                    return true;
                }
                // The list handles the key as if it had the focus; returning true then keeps it
                // from the text box.
                QCoreApplication::sendEvent(list_, event);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter takes the highlighted district and moves on; it does not save.
                if (const District* d = chosenDistrict()) {
                    // The code is copied because d points into the model, and takeDistrict()
                    // changes the list before it searches for the code.
                    takeDistrict(std::string(d->cdBairro));
                    focusNextChild();
                }
                // Consumed even when no district is chosen; otherwise the key would go on to the
                // dialog and press the default button, Gravar.
                return true;
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the street, then the district, and stops at the first failure with the message set and
// the focus on the box to correct. saved_ is written only when both checks pass.
bool AddressDialog::save() {
    lastError_.clear();
    // Trimmed, so a street made up of spaces counts as missing.
    auto value = [this](const char* column) { return edit(column)->text().trimmed().toStdString(); };
    if (value("DSENDECONS").empty()) {
        lastError_ = QStringLiteral("Informe a rua do endereço.");
        edit("DSENDECONS")->setFocus();
        return false;
    }
    const District* d = chosenDistrict();
    // A name typed in the box is not enough: a row must be selected.
    if (!d) {
        lastError_ = districts_->empty()
                         ? QStringLiteral("Não há bairros cadastrados para a cidade da filial; "
                                          "o endereço não pode ser gravado.")
                         : QStringLiteral("Escolha o bairro na lista.");
        search_->setFocus();
        return false;
    }
    // The city and district members stay empty, because addressPacket takes them from cityOf_ and
    // the chosen district.
    DeliveryAddress a;
    a.dsEndeCons = value("DSENDECONS");
    a.nrEndeCons = value("NRENDECONS");
    a.dsComplEndeCons = value("DSCOMPLENDECONS");
    a.dsReferEndeCons = value("DSREFERENDECONS");
    a.nrCepCons = value("NRCEPCONS");
    saved_ = addressPacket(a, cityOf_, *d);
    return true;
}

void AddressDialog::accept() {
    // On failure the base accept() is not reached, so the dialog stays open with what was typed.
    if (!save()) {
        showOkMessage(QMessageBox::Warning, windowTitle(), lastError_, this);
        return;
    }
    QDialog::accept();
}

std::optional<platform::DataPacket> AddressDialog::run() {
    // Cleared first, so that a second run cannot hand back the packet of an earlier one. After
    // Accepted it is filled, since accept() closes the dialog only once save() has succeeded.
    saved_.reset();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return saved_;
}

}  // namespace app
