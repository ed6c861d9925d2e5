/*
 * Runs the payment dialog around a PaymentPanel and turns its ledger into the packet of rows the
 * desk receives. The host call reads the forms and the amount from its parameters, the modal
 * dialog collects the lines, and the rows are built after it closes, while the panel still exists.
 * Confirming by button or key takes one path, through the panel's confirmRequested signal and its
 * confirm(). Column definitions and row values are matched by position alone, so the two lists
 * must change together.
 */
#include "app/payment/payment_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "app/common/host_params.h"
#include "app/payment/payment_panel.h"

namespace app::payment {

using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;
using platform::Row;
using platform::Variant;

namespace {

// A column the packet lacks reads as empty text. Without CDTIPOTROCO, for example, the forms still
// load, but none of them gives change.
std::string textAt(const DataPacket& p, size_t row, const char* field) {
    if (p.fieldIndex(field) < 0) return {};
    return p.value(row, field).asString();
}

// Built once, on first use, and shared by paid and empty answers, so both have the same columns.
// The order is the one recebimentoRow() fills.
const std::vector<FieldDef>& recebimentoFields() {
    static const std::vector<FieldDef> fields = [] {
        const std::pair<const char*, int> texts[] = {
            {"CDFILIAL", 4},        {"NRVENDAREST", 10}, {"NRSEQUMOVI", 10},
            {"IDTIPOMOVIVEDLV", 1}, {"VRMOVIVENDDLV", 0}, {"CDTIPORECE", 3},
            {"NMTIPORECE", 40},     {"CDCLIENTE", 21},   {"NRCARTBANCODLV", 10},
            {"CDCONSUMIDOR", 21},   {"CDTIPOTROCO", 3},  {"IDTIPORECE", 1}};
        std::vector<FieldDef> out;
        for (const auto& [name, size] : texts) {
            FieldDef f;
            f.name = name;
            f.size = size;
            // The amount is the one number among them.
            f.type = f.name == "VRMOVIVENDDLV" ? FieldType::Float : FieldType::String;
            out.push_back(std::move(f));
        }
        return out;
    }();
    return fields;
}

// One value for each entry of recebimentoFields(), in the same order; columns not known here get
// empty text. Sequence 1 becomes "0000000001", which fills the ten characters of NRSEQUMOVI, and
// 1250 cents become 12.5.
Row recebimentoRow(size_t sequence, const char* kind, int64_t cents, const PaymentForm& form) {
    char seq[16];
    std::snprintf(seq, sizeof seq, "%010zu", sequence);
    const Variant empty{std::string()};
    return {empty,
            empty,
            Variant(std::string(seq)),
            Variant(std::string(kind)),
            Variant(fromCents(cents)),
            Variant(form.code),
            Variant(form.name),
            empty,
            empty,
            empty,
            Variant(form.changeCode),
            Variant(form.kind)};
}

}  // namespace

std::vector<PaymentForm> formsOf(const DataPacket& packet) {
    std::vector<PaymentForm> forms;
    std::set<std::string> seen;
    for (size_t r = 0; r < packet.rowCount(); ++r) {
        PaymentForm f{textAt(packet, r, "CDTIPORECE"), textAt(packet, r, "NMTIPORECE"),
                      textAt(packet, r, "CDTIPOTROCO"), textAt(packet, r, "IDTIPORECE")};
        // The first row with a code wins. Codes are compared exactly here, so "2" and "002" count
        // as two.
        if (f.code.empty() || !seen.insert(f.code).second) continue;
        forms.push_back(std::move(f));
    }
    return forms;
}

// With 80,00 due, 30,00 by card and 100,00 in cash, this gives E 30.00, E 100.00 and S 50.00,
// numbered 1 to 3; the E rows less the S row equal the amount due. The next number is taken from
// the rows already present, so the change row continues the count.
DataPacket paymentRows(const PaymentLedger& ledger, const std::vector<PaymentForm>& forms) {
    std::vector<Row> rows;
    for (const PaymentLine& l : ledger.lines())
        rows.push_back(recebimentoRow(rows.size() + 1, "E", l.cents, l.form));
    if (ledger.change() > 0) {
        // Stands in when no offered form has the change code: the row then carries that code with
        // the name "Troco" and no kind.
        PaymentForm changeForm{ledger.changeCode(), "Troco", {}, {}};
        for (const PaymentForm& f : forms)
            if (f.code == changeForm.code) changeForm = f;
        rows.push_back(recebimentoRow(rows.size() + 1, "S", ledger.change(), changeForm));
    }
    return DataPacket(recebimentoFields(), std::move(rows));
}

DataPacket noPayment() { return DataPacket(recebimentoFields(), {}); }

// The dialog must already have its box layout, as the row of buttons is appended to it; with no
// such layout the buttons are not arranged.
void addConfirmButtons(QDialog* dialog, PaymentPanel* panel) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* confirm = new QPushButton(QStringLiteral("Confirmar (F12)"), dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar (Esc)"), dialog);
    confirm->setObjectName(QStringLiteral("btnConfirmar"));
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    // Push buttons in a QDialog are auto-default, so without this the Enter that takes a code or
    // an amount could also press one of them.
    for (QPushButton* button : {confirm, cancel}) {
        // F12 and Esc are the keys; the buttons are for the mouse and take no focus.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(40);
        row->addWidget(button);
    }
    // The click is passed on as the panel's own signal, so the mouse gets the same check as F12.
    QObject::connect(confirm, &QPushButton::clicked, panel, &PaymentPanel::confirmRequested);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(panel, &PaymentPanel::cancelRequested, dialog, &QDialog::reject);
    QObject::connect(panel, &PaymentPanel::confirmRequested, dialog, [dialog, panel] {
        // On a refusal the dialog stays open, with the reason in the panel's notice.
        if (panel->confirm()) dialog->accept();
    });
    if (auto* layout = qobject_cast<QBoxLayout*>(dialog->layout())) layout->addLayout(row);
}

PaymentScreen::PaymentScreen(std::vector<PaymentForm> forms, int64_t dueCents, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Forma de pagamento"));
    setObjectName(QStringLiteral("PaymentScreen"));
    auto* layout = new QVBoxLayout(this);
    panel_ = new PaymentPanel(std::move(forms), dueCents, this);
    layout->addWidget(panel_, 1);
    addConfirmButtons(this, panel_);
    resize(720, 520);
    panel_->focusCode();
}

// Blocks until the dialog closes. The ledger may hold lines when the attendant leaves without
// confirming; they are dropped in favour of the empty packet.
DataPacket PaymentScreen::run() {
    if (exec() != QDialog::Accepted) return noPayment();
    return paymentRows(panel_->ledger(), panel_->forms());
}

// A first parameter that is no packet counts as no forms, and the panel then says so. Rounding to
// the nearest cent matters: 19.99 times 100 falls just below 1999 in binary, and cutting it off
// would lose a cent. payment is assigned after a cancel too.
void CriaTelaPed04702(const platform::VariantArray& params, int lastIndex, Variant& result,
                      Variant& payment, QWidget* parent) {
    const Variant forms = paramAt(params, lastIndex, 0);
    const Variant due = paramAt(params, lastIndex, 1);
    PaymentScreen screen(formsOf(forms.isPacket() ? forms.asPacket() : DataPacket()),
                         toCents(due.asFloat()), parent);
    payment = Variant(screen.run());
    (void)result;  // the desk reads nothing back from the result array
}

}  // namespace app::payment
