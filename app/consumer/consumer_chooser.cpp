/*
 * Lists the active consumers that share a telephone and returns the code of the row picked. The
 * constructor runs the query once and puts a model and a list over it; choose() runs the dialog,
 * and accept() moves the query to the selected row to read the code. This relies on list rows and
 * query records being in the same order.
 */
#include "app/consumer/consumer_chooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/common/dataset_model.h"
#include "app/common/dialog_parts.h"

namespace app {

namespace {
// The outer join keeps a consumer in the list, with a blank district, when BAIRRO has no row for
// its key.
const char* const kSharedNumber =
    "SELECT C.CDCONSUMIDOR, C.NMCONSUMIDOR, C.DSENDECONS, C.NRENDECONS, B.NMBAIRRO, C.CDCLIENTE "
    "FROM CONSUMIDOR C "
    "LEFT JOIN BAIRRO B ON B.CDPAIS = C.CDPAIS AND B.SGESTADO = C.SGESTADO "
    "AND B.CDMUNICIPIO = C.CDMUNICIPIO AND B.CDBAIRRO = C.CDBAIRRO "
    "WHERE (C.NRTELECONS = :P_TELEFONE OR C.NRTELE2CONS = :P_TELEFONE "
    "OR C.NRCELULARCONS = :P_TELEFONE) AND C.IDSITCONSUMI = '1' "
    "ORDER BY C.NMCONSUMIDOR, C.CDCONSUMIDOR";
}

ConsumerChooser::ConsumerChooser(platform::db::Connection& db, const std::string& telephone,
                                 QWidget* parent)
    : QDialog(parent), query_(std::make_unique<platform::db::Query>(&db)) {
    setWindowTitle(
        QStringLiteral("Consumidores do telefone %1").arg(QString::fromStdString(telephone)));
    resize(640, 320);
    query_->name = "adqConsumidores";
    query_->setSQL(kSharedNumber);
    query_->paramByName("P_TELEFONE").setAsString(telephone);
    query_->open();
    const char* labels[][2] = {{"CDCONSUMIDOR", "Código"},
                               {"NMCONSUMIDOR", "Nome"},
                               {"DSENDECONS", "Endereço"},
                               {"NRENDECONS", "Número"},
                               {"NMBAIRRO", "Bairro"}};
    for (auto& [field, label] : labels)
        if (auto* f = query_->findField(field)) f->setDisplayLabel(label);
    // Hidden before the model is built, because the model reads the fields' visibility in its
    // constructor.
    if (auto* f = query_->findField("CDCLIENTE")) f->setVisible(false);

    model_ = new DataSetModel(*query_, this);
    table_ = makePickList(model_, QStringLiteral("dbgConsumidores"), this);
    table_->resizeColumnsToContents();
    if (model_->rowCount() > 0) table_->selectRow(0);

    QDialogButtonBox* buttons = makeOkCancelButtons(this);
    connect(table_, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Escolha o consumidor:"), this));
    layout->addWidget(table_);
    layout->addWidget(buttons);
}

ConsumerChooser::~ConsumerChooser() = default;

int ConsumerChooser::rowCount() const { return model_->rowCount(); }

void ConsumerChooser::accept() {
    const QModelIndexList selected = table_->selectionModel()->selectedRows();
    // With no row selected the dialog stays open, so an accepted dialog has had a row to read.
    if (selected.isEmpty()) return;
    // List rows count from 0 and records from 1: row 2 is record 3.
    query_->setRecNo(selected.first().row() + 1);
    chosen_ = query_->fieldByName("CDCONSUMIDOR").asString();
    QDialog::accept();
}

std::string ConsumerChooser::choose() {
    chosen_.clear();
    if (exec() != QDialog::Accepted) return {};
    return chosen_;
}

}  // namespace app
