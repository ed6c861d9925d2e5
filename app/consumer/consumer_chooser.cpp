#include "app/consumer/consumer_chooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "app/common/dataset_model.h"

namespace app {

namespace {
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
    if (auto* f = query_->findField("CDCLIENTE")) f->setVisible(false);

    model_ = new DataSetModel(*query_, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("dbgConsumidores"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->resizeColumnsToContents();
    if (model_->rowCount() > 0) table_->selectRow(0);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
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
    if (selected.isEmpty()) return;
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
