#pragma once
// The host's sale screen: the attendant finds products of the branch's
// catalogue by code or by any part of the name, or browses its groups, gives
// a quantity and a remark per line, and confirms the new lines into the
// order's items in one write. The order's recorded items are listed too,
// read-only, with the running total of the order.
//
// Keys: typing searches; Up/Down move in the list; Enter goes to the
// quantity, Enter to the remark, Enter adds the line; Esc in those two goes
// back to the search. F2 search, F3 groups, F4 lines (Del removes a line not
// yet confirmed), F12 confirms and leaves, Esc leaves without adding (asking
// first when lines are not confirmed). "Fechar sistema" closes the whole desk.
#include <QDialog>
#include <string>
#include <vector>

#include "app/sale/sale_catalogue.h"
#include "app/sale/sale_context.h"
#include "app/sale/sale_models.h"
#include "app/sale/sale_order.h"
#include "platform/db/database.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace app {

class SaleDialog : public QDialog {
    Q_OBJECT
  public:
    // Reads the order and the branch's catalogue; ready() says whether it can be shown.
    SaleDialog(platform::db::Connection& db, SaleContext context, SaleRequest request,
               QWidget* parent = nullptr);

    bool ready() const { return refusal_.isEmpty(); }
    // Shows the screen modally (or, when not ready, why not) and answers the
    // host's action text: "" or "FECHA_SISTEMA".
    std::string run();
    const std::string& action() const { return action_; }

    // --- commands of the buttons and keys
    bool addSelected();         // the selected product with the quantity and remark typed
    bool removeSelectedLine();  // only a line not yet confirmed
    bool confirm();             // writes the new lines; leaves when written
    void closeSystem();         // "FECHA_SISTEMA", after confirmation

    // --- parts, for the tests
    QLineEdit* searchBox() const { return search_; }
    QTableView* productsView() const { return products_; }
    QLineEdit* quantityBox() const { return quantity_; }
    QLineEdit* remarkBox() const { return remark_; }
    QTableView* linesView() const { return lines_; }
    QLabel* totalLabel() const { return total_; }
    const SaleLinesModel& lineModel() const { return *lineModel_; }

  protected:
    void reject() override;  // Esc and the window's close
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void load();
    void build();
    void refilter();
    void groupChosen();
    void selectedProductChanged();
    void goToQuantity();
    void goToRemark();
    void backToSearch();
    void updateTotal();
    void writeLog(const std::string& line) const;
    const SaleProduct* selectedProduct() const;

    platform::db::Connection& db_;
    SaleContext context_;
    SaleRequest request_;
    SaleOrderKey key_;
    SaleTab tab_;
    SaleCatalogue catalogue_;
    std::vector<SaleLine> recorded_;
    std::vector<int> scratch_;  // search results, swapped with the model's
    QString refusal_, refusalDetails_;  // why the order cannot be opened; empty when it can
    std::string action_;

    QLabel* header_ = nullptr;
    QListWidget* groups_ = nullptr;
    QListWidget* subgroups_ = nullptr;
    QLineEdit* search_ = nullptr;
    QTableView* products_ = nullptr;
    SaleProductModel* productModel_ = nullptr;
    QLabel* price_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* remark_ = nullptr;
    QTableView* lines_ = nullptr;
    SaleLinesModel* lineModel_ = nullptr;
    QLabel* total_ = nullptr;
};

}  // namespace app
