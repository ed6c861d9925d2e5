#include "app/payment/advance_dialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/payment/payment_panel.h"
#include "app/payment/payment_screen.h"
#include "platform/data/datetime.h"

namespace app::payment {

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

std::string textOf(ClientDataSet* ds, const char* field) {
    if (!ds || !ds->active() || ds->isEmpty()) return {};
    platform::Field* f = ds->findField(field);
    return f ? f->asString() : std::string();
}

void set(ClientDataSet& ds, const char* field, const Variant& value) {
    if (platform::Field* f = ds.findField(field)) f->setValue(value);
}

// What the till's payment-type configuration says of one form (its fiscal
// description and code), when it has the form.
struct FiscalData {
    std::string description, code;
};
FiscalData fiscalData(ClientDataSet* config, const std::string& code) {
    if (!config || !config->active()) return {};
    for (config->first(); !config->eof(); config->next())
        if (textOf(config, "CDTIPORECE") == code)
            return {textOf(config, "DSIMPFISCAL"), textOf(config, "CDFPIMPFIS")};
    return {};
}

}  // namespace

AdvanceDialog::AdvanceDialog(std::vector<PaymentForm> forms, const QString& consumer,
                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Adiantamento da encomenda"));
    setObjectName(QStringLiteral("AdvanceDialog"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Cliente:"), new QLabel(consumer, this));
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("edtAdiantamento"));
    head->addRow(QStringLiteral("Valor do adiantamento:"), amount_);
    layout->addLayout(head);
    notice_ = new QLabel(QStringLiteral("Informe o valor do adiantamento e tecle Enter."), this);
    notice_->setObjectName(QStringLiteral("lblAvisoAdiantamento"));
    layout->addWidget(notice_);
    panel_ = new PaymentPanel(std::move(forms), 0, this);
    panel_->setEnabled(false);
    layout->addWidget(panel_, 1);
    addConfirmButtons(this, panel_);
    if (panel_->forms().empty())
        notice_->setText(QStringLiteral("O caixa não tem formas de pagamento configuradas."));
    connect(amount_, &QLineEdit::returnPressed, this, &AdvanceDialog::amountEntered);
    amount_->installEventFilter(this);
    resize(720, 560);
    amount_->setFocus();
}

bool AdvanceDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == amount_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
        if (panel_->isEnabled()) emit panel_->confirmRequested();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AdvanceDialog::amountEntered() {
    if (!panel_->ledger().lines().empty()) {
        notice_->setText(
            QStringLiteral("Remova os pagamentos lançados para mudar o valor do adiantamento."));
        return;
    }
    const auto cents = parseCents(amount_->text().toStdString());
    if (!cents || *cents <= 0) {
        notice_->setText(QStringLiteral("Informe um valor de adiantamento maior que zero."));
        amount_->selectAll();
        return;
    }
    amount_->setText(q(centsInput(*cents)));
    panel_->setDue(*cents);
    panel_->setEnabled(true);
    notice_->setText(QStringLiteral("Escolha a forma de pagamento do adiantamento."));
    panel_->focusCode();
}

void fillAdvanceMovements(ClientDataSet& movements, const PaymentLedger& ledger,
                          const host::RecebimentoArgs& args) {
    if (movements.fieldDefs().empty()) {
        for (const char* name : {"CDFILIAL", "NRSEQUMOVI", "IDTIPOMOVIVE", "DSMOVIVEND",
                                 "CDTIPORECE", "NMTIPORECE", "CDTIPOTROCO", "IDTIPORECE",
                                 "CDCLIENTE", "CDCONSUMIDOR", "NMCONSUMIDOR", "CDIDCONSUMID",
                                 "NRCARTBANCO", "CDNSUHOSTTEF", "NRAUTORIZATEF", "NMTIPORECEORIG",
                                 "DSIMPFISCAL", "CDFPIMPFIS"})
            movements.addFieldDef(name, FieldType::String, 250);
        movements.addFieldDef("VRMOVIVEND", FieldType::Float);
        movements.addFieldDef("DTHRINCMOV", FieldType::DateTime);
    }
    if (!movements.active())
        movements.createDataSet();
    else
        movements.emptyDataSet();
    const std::string branch = textOf(args.parametrosQor, "CDFILIAL");
    const platform::DateTime now = platform::DateTime::now();
    const std::vector<int64_t> applied = ledger.appliedCents();
    int sequence = 0;
    for (size_t i = 0; i < ledger.lines().size(); ++i) {
        if (applied[i] <= 0) continue;
        const PaymentForm& form = ledger.lines()[i].form;
        const FiscalData fiscal = fiscalData(args.confTipoRece, form.code);
        char seq[16];
        std::snprintf(seq, sizeof seq, "%010d", ++sequence);
        movements.append();
        set(movements, "CDFILIAL", Variant(branch));
        set(movements, "NRSEQUMOVI", Variant(std::string(seq)));
        set(movements, "IDTIPOMOVIVE", Variant(std::string("E")));
        set(movements, "DSMOVIVEND", Variant(std::string("Adiantamento da encomenda")));
        set(movements, "CDTIPORECE", Variant(form.code));
        set(movements, "NMTIPORECE", Variant(form.name));
        set(movements, "NMTIPORECEORIG", Variant(form.name));
        set(movements, "VRMOVIVEND", Variant(fromCents(applied[i])));
        set(movements, "CDTIPOTROCO", Variant(form.changeCode));
        set(movements, "IDTIPORECE", Variant(form.kind));
        set(movements, "DTHRINCMOV", Variant(now));
        set(movements, "CDCLIENTE", Variant(args.cdCliente));
        set(movements, "CDCONSUMIDOR", Variant(args.cdConsumidor));
        set(movements, "NMCONSUMIDOR", Variant(args.nmConsumidor));
        set(movements, "CDIDCONSUMID", Variant(args.cdIdConsumid));
        set(movements, "DSIMPFISCAL",
            Variant(fiscal.description.empty() ? form.name : fiscal.description));
        set(movements, "CDFPIMPFIS", Variant(fiscal.code));
        // No card terminal here: no card number, host sequence or authorisation.
        set(movements, "NRCARTBANCO", Variant(std::string()));
        set(movements, "CDNSUHOSTTEF", Variant(std::string()));
        set(movements, "NRAUTORIZATEF", Variant(std::string()));
        movements.post();
    }
    movements.first();
}

bool Recebimento(host::RecebimentoArgs& args, QWidget* parent) {
    std::vector<PaymentForm> forms;
    if (args.confTipoRece && args.confTipoRece->active())
        forms = formsOf(args.confTipoRece->data());
    AdvanceDialog dialog(std::move(forms), q(args.nmConsumidor), parent);
    if (!args.movCaixa || dialog.exec() != QDialog::Accepted) return false;
    fillAdvanceMovements(*args.movCaixa, dialog.panel()->ledger(), args);
    args.recebimentoRet = args.movCaixa->recordCount();
    args.text14.clear();
    return true;
}

}  // namespace app::payment
