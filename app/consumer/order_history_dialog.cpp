/*
 * Shows a consumer's orders in an upper list and the items of the current order in a lower one. A
 * single UNION query brings open orders and closed sales into the same columns, and its hidden
 * columns tell loadItems() which item query to run and with which keys. The orders query must be
 * moved to the chosen record before loadItems() is called, because it reads that record and not
 * the list. Each load ends by reloading the items model.
 */
#include "app/consumer/order_history_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

#include "app/common/dataset_model.h"
#include "app/common/dialog_parts.h"
#include "platform/data/format.h"

namespace app {

namespace {

// Open orders (tab lines) and closed sales of one consumer; item totals leave
// cancelled items ("6") out.
const char* const kOrders =
    "SELECT 'A' AS ORIGEM, CV.CDFILIAL AS CDFILIAL, CV.NRVENDAREST AS CHAVE1, "
    "CV.NRCOMANDA AS CHAVE2, CV.DSCOMANDA AS DSCOMANDA, VR.DTHRABERMESA AS DATA, "
    "CV.IDSTCOMANDA AS SITUACAO, "
    "(SELECT SUM(I.QTPRODCOMVEN * (COALESCE(I.VRPRECCOMVEN, 0) + COALESCE(I.VRPRECCLCOMVEN, 0)) "
    "- COALESCE(I.VRDESCCOMVEN, 0) + COALESCE(I.VRACRCOMVEN, 0)) FROM ITCOMANDAVEN I "
    "WHERE I.CDFILIAL = CV.CDFILIAL AND I.NRVENDAREST = CV.NRVENDAREST "
    "AND I.NRCOMANDA = CV.NRCOMANDA AND I.IDSTPRCOMVEN <> '6') AS TOTAL "
    "FROM VENDAREST VR JOIN COMANDAVEN CV ON CV.CDFILIAL = VR.CDFILIAL "
    "AND CV.NRVENDAREST = VR.NRVENDAREST "
    "WHERE VR.CDCLIENTE = :P_CDCLIENTE AND VR.CDCONSUMIDOR = :P_CDCONSUMIDOR "
    "UNION ALL "
    "SELECT 'F', V.CDFILIAL, V.CDCAIXA, V.NRSEQVENDA, V.DSCOMANDAVND, V.DTVENDA, 'F', "
    "(SELECT SUM(I.QTPRODVEND * (COALESCE(I.VRUNITVEND, 0) + COALESCE(I.VRUNITVENDCL, 0)) "
    "- COALESCE(I.VRDESITVEND, 0) + COALESCE(I.VRACRITVEND, 0)) FROM ITEMVENDA I "
    "WHERE I.CDFILIAL = V.CDFILIAL AND I.CDCAIXA = V.CDCAIXA AND I.NRSEQVENDA = V.NRSEQVENDA) "
    "FROM VENDA V WHERE V.CDCLIENTE = :P_CDCLIENTE AND V.CDCONSUMIDOR = :P_CDCONSUMIDOR "
    "ORDER BY 6 DESC";

// Takes the same three parameters and returns the same five column names as kClosedItems, so
// loadItems() can swap one for the other. Here P_CHAVE1 is NRVENDAREST and P_CHAVE2 is NRCOMANDA,
// as the first half of kOrders supplies them.
const char* const kOpenItems =
    "SELECT COALESCE(I.DSPRODUTOGEN, P.NMPRODUTO) AS PRODUTO, I.QTPRODCOMVEN AS QUANTIDADE, "
    "COALESCE(I.VRPRECCOMVEN, 0) + COALESCE(I.VRPRECCLCOMVEN, 0) AS PRECO, "
    "I.IDSTPRCOMVEN AS SITUACAO, I.TXPRODCOMVEN AS OBSERVACAO "
    "FROM ITCOMANDAVEN I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDFILIAL = :P_CDFILIAL AND I.NRVENDAREST = :P_CHAVE1 AND I.NRCOMANDA = :P_CHAVE2 "
    "ORDER BY I.NRPRODCOMVEN";

// Here P_CHAVE1 is CDCAIXA and P_CHAVE2 is NRSEQVENDA, matching the second half of kOrders. A
// column renamed in one item query must be renamed in the other.
const char* const kClosedItems =
    "SELECT COALESCE(I.DSPRODUTOGEN, P.NMPRODUTO) AS PRODUTO, I.QTPRODVEND AS QUANTIDADE, "
    "COALESCE(I.VRUNITVEND, 0) + COALESCE(I.VRUNITVENDCL, 0) AS PRECO, "
    "'' AS SITUACAO, I.DSOBSITEMVENDA AS OBSERVACAO "
    "FROM ITEMVENDA I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO "
    "WHERE I.CDFILIAL = :P_CDFILIAL AND I.CDCAIXA = :P_CHAVE1 AND I.NRSEQVENDA = :P_CHAVE2 "
    "ORDER BY I.NRSEQITVEND";

// The desk's words for order and item statuses; a closed sale ("F") is "Fechado".
std::string statusText(const std::string& code) {
    // Order and item codes are separate sets: "4" is "Cancelado" for an order but "Entregue" for
    // an item, and "6" is "Fechado" here but "Cancelado" there.
    static const std::map<std::string, std::string> words = {{"0", "Em processamento..."},
                                                             {"1", "Pendente"},
                                                             {"2", "Em Produção"},
                                                             {"3", "Produzido"},
                                                             {"P", "Impresso"},
                                                             {"5", "Expedido"},
                                                             {"6", "Fechado"},
                                                             {"4", "Cancelado"},
                                                             {"F", "Fechado"}};
    auto it = words.find(code);
    // A code without a word is shown as it is, so an unexpected status remains visible.
    return it == words.end() ? code : it->second;
}

std::string itemStatusText(const std::string& code) {
    static const std::map<std::string, std::string> words = {{"1", "Pendente"},
                                                             {"2", "Em Produção"},
                                                             {"3", "Produzido"},
                                                             {"4", "Entregue"},
                                                             {"6", "Cancelado"}};
    auto it = words.find(code);
    return it == words.end() ? code : it->second;
}

// A null amount gives a blank cell, as for an order without items, whose SUM is null. Other
// amounts get two decimals, so 12.5 is shown with 50 cents.
std::string moneyText(const platform::Field& f, bool) {
    return f.isNull() ? std::string() : platform::FormatFloat("#,##0.00", f.asFloat());
}

void label(platform::ClientDataSet& ds, const char* field, const char* text) {
    if (auto* f = ds.findField(field)) f->setDisplayLabel(text);
}

}  // namespace

OrderHistoryDialog::OrderHistoryDialog(platform::db::Connection& db, const std::string& cdCliente,
                                       const std::string& cdConsumidor, QWidget* parent)
    : QDialog(parent),
      db_(db),
      orders_(std::make_unique<platform::db::Query>(&db)),
      items_(std::make_unique<platform::db::Query>(&db)) {
    setWindowTitle(QStringLiteral("Histórico de pedidos"));
    resize(720, 520);
    orders_->name = "adqPedidos";
    orders_->setSQL(kOrders);
    orders_->paramByName("P_CDCLIENTE").setAsString(cdCliente);
    orders_->paramByName("P_CDCONSUMIDOR").setAsString(cdConsumidor);
    orders_->open();
    // Hidden fields are left out of the list but can still be read from the query, which
    // loadItems() does. This must come before the model is built, as it picks its columns then.
    for (const char* hidden : {"ORIGEM", "CDFILIAL", "CHAVE1", "CHAVE2"})
        if (auto* f = orders_->findField(hidden)) f->setVisible(false);
    label(*orders_, "DSCOMANDA", "Pedido");
    label(*orders_, "DATA", "Data");
    label(*orders_, "SITUACAO", "Situação");
    label(*orders_, "TOTAL", "Total");
    // Only the displayed text changes: asString() still gives the stored code, which is what gets
    // looked up.
    if (auto* f = orders_->findField("SITUACAO"))
        f->onGetText = [](const platform::Field& field, bool) {
            return statusText(field.asString());
        };
    if (auto* f = orders_->findField("TOTAL")) f->onGetText = moneyText;

    ordersModel_ = new DataSetModel(*orders_, this);
    ordersView_ = makePickList(ordersModel_, QStringLiteral("dbgPedidos"), this);
    items_->name = "adqItens";
    // The items query has not been opened yet, so this model starts empty until loadItems()
    // reloads it.
    itemsModel_ = new DataSetModel(*items_, this);
    itemsView_ = makePickList(itemsModel_, QStringLiteral("dbgItens"), this);

    // Covers moves by mouse and keyboard. The selection model belongs to the model set in
    // makePickList(); setting another model on the view would leave this connection on the old
    // one.
    connect(ordersView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    // Records count from 1 and list rows from 0, so row 0 is record 1.
                    orders_->setRecNo(current.row() + 1);
                    loadItems();
                }
            });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pedidos"), this));
    layout->addWidget(ordersView_, 3);
    layout->addWidget(new QLabel(QStringLiteral("Itens do pedido"), this));
    layout->addWidget(itemsView_, 2);
    layout->addWidget(buttons);

    ordersView_->resizeColumnsToContents();
    // A consumer without orders gets two empty lists, and no item query is run.
    if (ordersModel_->rowCount() > 0) selectOrder(0);
}

OrderHistoryDialog::~OrderHistoryDialog() = default;

int OrderHistoryDialog::orderCount() const { return ordersModel_->rowCount(); }
int OrderHistoryDialog::itemCount() const { return itemsModel_->rowCount(); }

// Expects a row that exists. The record is set and the items loaded here as well as in the handler
// above, because no signal comes when the row is already the current one.
void OrderHistoryDialog::selectOrder(int row) {
    ordersView_->selectRow(row);
    ordersView_->setCurrentIndex(ordersModel_->index(row, 0));
    orders_->setRecNo(row + 1);
    loadItems();
}

void OrderHistoryDialog::loadItems() {
    // "A" marks a row from the open orders half of kOrders; the closed sales carry "F".
    const bool open = orders_->fieldByName("ORIGEM").asString() == "A";
    items_->setSQL(open ? kOpenItems : kClosedItems);
    items_->paramByName("P_CDFILIAL").setAsString(orders_->fieldByName("CDFILIAL").asString());
    items_->paramByName("P_CHAVE1").setAsString(orders_->fieldByName("CHAVE1").asString());
    items_->paramByName("P_CHAVE2").setAsString(orders_->fieldByName("CHAVE2").asString());
    items_->open();
    // Labels and display functions are set after each open, since the fields may now come from the
    // other item query.
    label(*items_, "PRODUTO", "Produto");
    label(*items_, "QUANTIDADE", "Qtde");
    label(*items_, "PRECO", "Preço");
    label(*items_, "SITUACAO", "Situação");
    label(*items_, "OBSERVACAO", "Observação");
    if (auto* f = items_->findField("PRECO")) f->onGetText = moneyText;
    if (auto* f = items_->findField("SITUACAO"))
        f->onGetText = [](const platform::Field& field, bool) {
            return itemStatusText(field.asString());
        };
    // The model keeps its own row count and columns from the last order, so it has to be reloaded
    // after the query, once labels and texts are in place.
    itemsModel_->reload();
    itemsView_->resizeColumnsToContents();
}

}  // namespace app
