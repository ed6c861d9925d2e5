/*
 * Builds a form from a table of columns and writes it to CONSUMIDOR with an UPDATE or an INSERT.
 * kColumns drives the flow: the constructor makes a line edit for each entry, load() selects the
 * columns in that order and fills the edits, and save() turns them into parameters named "P_" plus
 * the column. The district stands apart, as a four-part key held in the combo box. The "Gravar"
 * button goes through accept() to save(), and a refused or failed save leaves the form open with
 * its contents.
 */
#include "app/consumer/consumer_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/field_limit.h"
#include "host/failure.h"
#include "platform/data/format.h"

namespace app {

namespace {

using platform::db::Parameter;

// One row of the form: the column, its label, the most characters it takes and whether it accepts
// digits only.
struct Column {
    const char* name;
    const char* label;
    int width;
    bool digits;
};

// The order matters: load() reads the result by position in this table, and save() replaces the
// first parameter with the name, so NMCONSUMIDOR must stay first. A new entry must also be added
// by hand to the SET list and the INSERT text in save().
const Column kColumns[] = {
    {"NMCONSUMIDOR", "Nome *", 50, false},
    {"NRTELECONS", "Telefone *", 25, true},
    {"NRTELE2CONS", "Telefone 2", 25, true},
    {"NRCELULARCONS", "Celular", 25, true},
    {"NRCPFRESPCON", "CPF", 11, true},
    {"DTNASCCONS", "Nascimento", 10, false},
    {"DSEMAILCONS", "E-mail", 50, false},
    {"NRCEPCONS", "CEP", 15, true},
    {"DSENDECONS", "Endereço", 50, false},
    {"NRENDECONS", "Número", 10, false},
    {"DSCOMPLENDECONS", "Complemento", 100, false},
    {"DSREFERENDECONS", "Referência", 2000, false},
};

// An empty text becomes NULL, so clearing a field on the screen clears the column too.
Parameter param(const std::string& name, const std::string& value) {
    Parameter p;
    p.name = name;
    if (value.empty())
        p.setNull();
    else
        p.setAsString(value);
    return p;
}

std::string trimmed(const QLineEdit* e) { return e->text().trimmed().toStdString(); }

// District key "CDPAIS|SGESTADO|CDMUNICIPIO|CDBAIRRO" kept in the combo's data.
QStringList districtKey(const QComboBox* combo) {
    // The blank entry splits into a single empty part, so a list of four parts tells save() that a
    // district was picked.
    return combo->currentData().toString().split(QLatin1Char('|'));
}

}  // namespace

ConsumerForm::ConsumerForm(platform::db::Connection& db, Request request, QWidget* parent)
    : QDialog(parent), db_(db), request_(std::move(request)) {
    const bool editing = request_.mode == "EDITAR";
    setWindowTitle(editing ? QStringLiteral("Editar consumidor")
                           : QStringLiteral("Novo consumidor"));
    auto* form = new QFormLayout;
    for (const Column& c : kColumns) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.name));
        limitToColumn(e, c.width, c.digits ? QStringLiteral("[0-9]*") : QString());
        if (std::string(c.name) == "DTNASCCONS")
            e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        form->addRow(QString::fromUtf8(c.label), e);
        edits_.emplace_back(c.name, e);
        // The district has no entry in kColumns, so its combo box is slipped in here to sit among
        // the address fields.
        if (std::string(c.name) == "NRENDECONS") {
            districts_ = new QComboBox(this);
            districts_->setObjectName(QStringLiteral("CDBAIRRO"));
            form->addRow(QStringLiteral("Bairro"), districts_);
        }
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Sair"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The districts must be in the combo box before load() looks for the consumer's own one there.
    loadDistricts();
    if (editing)
        load();
    else
        edit("NRTELECONS")->setText(QString::fromStdString(request_.telefone));
}

// Gives null for a name that is not in kColumns, which includes CDBAIRRO; that one is reached
// through districts().
QLineEdit* ConsumerForm::edit(const std::string& column) const {
    for (const auto& [name, e] : edits_)
        if (name == column) return e;
    return nullptr;
}

void ConsumerForm::loadDistricts() {
    // The blank first entry means no district and stays current until another one is chosen.
    districts_->addItem(QString(), QString());
    auto rs = db_.query(
        "SELECT B.CDPAIS, B.SGESTADO, B.CDMUNICIPIO, B.CDBAIRRO, B.NMBAIRRO, M.NMMUNICIPIO "
        "FROM BAIRRO B LEFT JOIN MUNICIPIO M ON M.CDPAIS = B.CDPAIS AND M.SGESTADO = B.SGESTADO "
        "AND M.CDMUNICIPIO = B.CDMUNICIPIO ORDER BY B.NMBAIRRO, M.NMMUNICIPIO");
    for (const auto& row : rs.rows) {
        QStringList key;
        // The first four columns make the key. A row 1, SP, 20, 3, Centro, Campinas is stored as
        // "1|SP|20|3" and shown as "Centro - Campinas/SP".
        for (int i = 0; i < 4; ++i) key << QString::fromStdString(row[i].asString());
        // One arg() call takes all three texts, so a "%2" inside a name is not mistaken for a
        // placeholder.
        districts_->addItem(QStringLiteral("%1 - %2/%3")
                                .arg(QString::fromStdString(row[4].asString()),
                                     QString::fromStdString(row[5].asString()),
                                     QString::fromStdString(row[1].asString())),
                            key.join(QLatin1Char('|')));
    }
}

void ConsumerForm::load() {
    std::string columns;
    // The columns are listed in table order so that the loop below can walk the row by position.
    // The four district columns come after them.
    for (const Column& c : kColumns) columns += std::string(columns.empty() ? "" : ", ") + c.name;
    auto rs = db_.query(
        "SELECT " + columns +
            ", CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO FROM CONSUMIDOR "
            "WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR",
        {param("P_CDCLIENTE", request_.cdCliente), param("P_CDCONSUMIDOR", request_.cdConsumidor)});
    if (rs.rows.empty()) return;  // saving inserts it again under the same code
    const auto& row = rs.rows.front();
    size_t i = 0;
    for (const Column& c : kColumns) {
        const platform::Variant& v = row[i++];
        QString text;
        if (std::string(c.name) == "DTNASCCONS") {
            if (!v.isEmpty()) text = QString::fromStdString(platform::DateToStr(v.asDateTime()));
        } else {
            text = QString::fromStdString(v.asString());
        }
        edit(c.name)->setText(text);
    }
    QStringList key;
    // With the twelve entries of kColumns, i is 12 here and the key is read from positions 12 to
    // 15. The parts must be joined in the same order as in loadDistricts(), since the whole text
    // is compared.
    for (size_t k = i; k < i + 4; ++k) key << QString::fromStdString(row[k].asString());
    const int at = districts_->findData(key.join(QLatin1Char('|')));
    // A consumer without a district gives "|||", which matches no entry, so the blank one stays
    // selected.
    if (at >= 0) districts_->setCurrentIndex(at);
}

// Tries the client in the request, then the one PARAVEND has for the branch, then the default in
// the request. The answer can still be empty, and save() then refuses to write.
std::string ConsumerForm::clientForNew() {
    if (!request_.cdCliente.empty()) return request_.cdCliente;
    auto rs = db_.query("SELECT CDCLIENTE FROM PARAVEND WHERE CDFILIAL = :P_CDFILIAL",
                        {param("P_CDFILIAL", request_.cdFilial)});
    if (!rs.rows.empty() && !rs.rows.front()[0].asString().empty())
        return rs.rows.front()[0].asString();
    return request_.defaultCliente;
}

// Adds one to the client's highest all-digit code and pads it to the longest of those codes: 0007
// and 0012 give 0013, while 99 gives 100. A client without such codes starts at 1.
std::string ConsumerForm::nextConsumerCode(const std::string& cdCliente) {
    auto rs = db_.query("SELECT CDCONSUMIDOR FROM CONSUMIDOR WHERE CDCLIENTE = :P_CDCLIENTE",
                        {param("P_CDCLIENTE", cdCliente)});
    unsigned long long highest = 0;
    size_t width = 1;
    for (const auto& row : rs.rows) {
        const std::string code = row[0].asString();
        // Codes with other characters do not take part. The limit of 18 digits keeps stoull within
        // the range of unsigned long long, so one overlong code cannot make it throw.
        if (code.empty() || code.size() > 18 ||
            code.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoull(code));
        width = std::max(width, code.size());
    }
    std::string next = std::to_string(highest + 1);
    if (next.size() < width) next.insert(0, width - next.size(), '0');
    return next;
}

bool ConsumerForm::save() {
    lastError_.clear();
    lastErrorDetails_.clear();
    const std::string name = trimmed(edit("NMCONSUMIDOR"));
    std::string telefone;
    // The first telephone filled in, in this order, satisfies the check below and is the one
    // reported in saved_.
    for (const char* column : {"NRTELECONS", "NRTELE2CONS", "NRCELULARCONS"}) {
        telefone = trimmed(edit(column));
        if (!telefone.empty()) break;
    }
    if (name.empty()) {
        lastError_ = QStringLiteral("Informe o nome do consumidor.");
        return false;
    }
    if (telefone.empty()) {
        lastError_ = QStringLiteral("Informe ao menos um telefone do consumidor.");
        return false;
    }
    // Stays null when the field is blank, and the column is then written as NULL.
    platform::Variant birth = platform::Variant::null();
    const std::string birthText = trimmed(edit("DTNASCCONS"));
    if (!birthText.empty()) {
        platform::DateTime d;
        if (!platform::TryStrToDate(birthText, d)) {
            lastError_ = QStringLiteral("Data de nascimento inválida: %1")
                             .arg(QString::fromStdString(birthText));
            return false;
        }
        birth = platform::Variant(d);
    }

    // An edit needs a consumer code as well as the mode. "EDITAR" with an empty code is saved as a
    // new consumer, under a code from nextConsumerCode().
    const bool editing = request_.mode == "EDITAR" && !request_.cdConsumidor.empty();
    const QStringList key = districtKey(districts_);
    std::vector<Parameter> params;
    // The birth date is left out here because it is bound as a date, not as text, further down.
    for (const Column& c : kColumns)
        if (std::string(c.name) != "DTNASCCONS")
            params.push_back(param(std::string("P_") + c.name, trimmed(edit(c.name))));
    params.front() = param("P_NMCONSUMIDOR", name);
    Parameter birthParam;
    birthParam.name = "P_DTNASCCONS";
    if (birth.isNull())
        birthParam.setNull();
    else
        birthParam.setAsDateTime(birth.asDateTime());
    params.push_back(birthParam);
    const char* keyNames[] = {"P_CDPAIS", "P_SGESTADO", "P_CDMUNICIPIO", "P_CDBAIRRO"};
    // Without a picked district the four key columns are all set to NULL, so no part of an earlier
    // district stays behind.
    for (int i = 0; i < 4; ++i)
        params.push_back(param(keyNames[i], key.size() == 4 ? key[i].toStdString() : ""));

    const std::string setList =
        "NMCONSUMIDOR = :P_NMCONSUMIDOR, NRTELECONS = :P_NRTELECONS, "
        "NRTELE2CONS = :P_NRTELE2CONS, NRCELULARCONS = :P_NRCELULARCONS, "
        "NRCPFRESPCON = :P_NRCPFRESPCON, DTNASCCONS = :P_DTNASCCONS, "
        "DSEMAILCONS = :P_DSEMAILCONS, NRCEPCONS = :P_NRCEPCONS, DSENDECONS = :P_DSENDECONS, "
        "NRENDECONS = :P_NRENDECONS, DSCOMPLENDECONS = :P_DSCOMPLENDECONS, "
        "DSREFERENDECONS = :P_DSREFERENDECONS, CDPAIS = :P_CDPAIS, SGESTADO = :P_SGESTADO, "
        "CDMUNICIPIO = :P_CDMUNICIPIO, CDBAIRRO = :P_CDBAIRRO";
    // New rows get IDSITCONSUMI '1', the value the telephone searches ask for, so ConsumerChooser
    // can list them.
    const std::string insertText =
        "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, IDSITCONSUMI, CDTIPOCONS, CDCCUSCLIE, "
        "NMCONSUMIDOR, NRTELECONS, NRTELE2CONS, NRCELULARCONS, NRCPFRESPCON, DTNASCCONS, "
        "DSEMAILCONS, NRCEPCONS, DSENDECONS, NRENDECONS, DSCOMPLENDECONS, DSREFERENDECONS, "
        "CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO) VALUES (:P_CDCLIENTE, :P_CDCONSUMIDOR, '1', "
        ":P_CDTIPOCONS, :P_CDCCUSCLIE, :P_NMCONSUMIDOR, :P_NRTELECONS, :P_NRTELE2CONS, "
        ":P_NRCELULARCONS, :P_NRCPFRESPCON, :P_DTNASCCONS, :P_DSEMAILCONS, :P_NRCEPCONS, "
        ":P_DSENDECONS, :P_NRENDECONS, :P_DSCOMPLENDECONS, :P_DSREFERENDECONS, :P_CDPAIS, "
        ":P_SGESTADO, :P_CDMUNICIPIO, :P_CDBAIRRO)";
    try {
        db_.open();
        std::string cdCliente = editing ? request_.cdCliente : clientForNew();
        std::string cdConsumidor = request_.cdConsumidor;
        if (cdCliente.empty()) {
            lastError_ = QStringLiteral("Não há cliente padrão para a filial %1.")
                             .arg(QString::fromStdString(request_.cdFilial));
            return false;
        }
        // Both statements use the client, so it is added once, before the choice between them.
        params.push_back(param("P_CDCLIENTE", cdCliente));
        db_.beginTrans();
        try {
            int64_t changed = 0;
            if (editing) {
                params.push_back(param("P_CDCONSUMIDOR", cdConsumidor));
                changed = db_.execute("UPDATE CONSUMIDOR SET " + setList +
                                          " WHERE CDCLIENTE = :P_CDCLIENTE "
                                          "AND CDCONSUMIDOR = :P_CDCONSUMIDOR",
                                      params);
            }
            // The count is 0 for a new consumer and also for an edit whose row no longer exists.
            // In the second case the INSERT keeps the requested code, which is already among the
            // parameters and must not be added twice.
            if (changed == 0) {
                if (!editing) {
                    cdConsumidor = nextConsumerCode(cdCliente);
                    params.push_back(param("P_CDCONSUMIDOR", cdConsumidor));
                }
                // These two appear in the INSERT alone, so they are added only after the UPDATE
                // has had its turn.
                params.push_back(param("P_CDTIPOCONS", request_.cdTipoCons));
                params.push_back(param("P_CDCCUSCLIE", request_.cdCCusClie));
                db_.execute(insertText, params);
            }
            db_.commitTrans();
        } catch (...) {
            // Rolls back only a transaction that is still open, then passes the error to the outer
            // handler, which words the message. Errors raised before beginTrans() go straight
            // there.
            if (db_.inTransaction()) db_.rollbackTrans();
            throw;
        }
        // Set after the commit, so it does not describe a row that was rolled back.
        saved_ = Saved{true, cdCliente, cdConsumidor, telefone};
        return true;
    } catch (const std::exception& e) {
        lastError_ = QStringLiteral("Não foi possível gravar o consumidor.");
        lastErrorDetails_ = QString::fromUtf8(e.what());
        return false;
    }
}

// A refusal by the checks has no details and shows a warning. A failed write carries the
// exception's text, which is logged and shown behind the details button. Either way the dialog
// stays open.
void ConsumerForm::accept() {
    if (!save()) {
        if (lastErrorDetails_.isEmpty())
            showOkMessage(QMessageBox::Warning, windowTitle(), lastError_, this);
        else {
            host::logFailure(lastError_.toStdString(), lastErrorDetails_.toStdString());
            showOkMessage(QMessageBox::Critical, QStringLiteral("Erro"), lastError_, this,
                          lastErrorDetails_);
        }
        return;
    }
    QDialog::accept();
}

ConsumerForm::Saved ConsumerForm::run() {
    // Cleared first, so that a cancelled second run does not return what the first one saved.
    saved_ = Saved{};
    exec();
    return saved_;
}

}  // namespace app
