// A telephone order from the call to the till's result, offscreen, on a
// fresh demo till of each engine: the till window with caller ID on the line
// input (127.0.0.1), the real module (libped04700.so) and the reference
// host's own services and screens, driven with the keyboard as an attendant
// works them. At the end the database holds that order, whole, and nothing
// else has changed.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/address/address_dialog.h"
#include "app/callerid/line_source.h"
#include "app/callerid/ui/till_caller_id.h"
#include "app/consumer/consumer_by_phone.h"
#include "app/payment/payment_screen.h"
#include "app/sale/sale_dialog.h"
#include "app/till/host_app.h"
#include "app/till/options.h"
#include "app/till/result_log.h"
#include "app/till/till_window.h"
#include "support/call_box.h"
#include "support/db_test.h"
#include "support/demo_host.h"
#include "support/modal.h"
#include "support/qt_printers.h"
#include "support/qt_wait.h"

namespace {

using platform::Variant;
using platform::VariantArray;

// --- what the database holds

// Every table with its rows as texts, to tell what a run changed.
using Snapshot = std::map<std::string, std::multiset<std::string>>;

Snapshot snapshot(platform::db::Connection& db) {
    const platform::db::ResultSet tables =
        db.engine() == platform::db::Engine::PostgreSQL
            ? db.query("SELECT table_name::text FROM information_schema.tables"
                       " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'")
            : db.query("SELECT name FROM sqlite_master WHERE type = 'table'"
                       " AND name NOT LIKE 'sqlite_%'");  // the engine's own
    Snapshot out;
    for (const platform::Row& t : tables.rows) {
        std::string name = t[0].asString();
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        std::multiset<std::string>& rows = out[name];
        for (const platform::Row& r : db.query("SELECT * FROM " + name).rows) {
            std::string line;
            for (const Variant& v : r) line += (v.isNull() ? std::string("-") : v.asString()) + "|";
            rows.insert(line);
        }
    }
    return out;
}

// The rows a table gained and lost.
struct TableChange {
    std::vector<std::string> added, removed;
};

std::map<std::string, TableChange> changesBetween(const Snapshot& before, const Snapshot& after) {
    std::map<std::string, TableChange> out;
    std::set<std::string> tables;
    for (const auto& [name, rows] : before) tables.insert(name);
    for (const auto& [name, rows] : after) tables.insert(name);
    static const std::multiset<std::string> none;
    for (const std::string& name : tables) {
        const auto b = before.find(name);
        const auto a = after.find(name);
        const std::multiset<std::string>& was = b == before.end() ? none : b->second;
        const std::multiset<std::string>& is = a == after.end() ? none : a->second;
        TableChange c;
        std::set_difference(is.begin(), is.end(), was.begin(), was.end(), std::back_inserter(c.added));
        std::set_difference(was.begin(), was.end(), is.begin(), is.end(), std::back_inserter(c.removed));
        if (!c.added.empty() || !c.removed.empty()) out[name] = std::move(c);
    }
    return out;
}

using Rows = std::vector<std::string>;

// The rows of a query, values joined with "|"; numbers in their shortest
// form with a point, whatever type the engine gives them; null as "-".
Rows rowsOf(platform::db::Connection& db, const std::string& sql) {
    Rows out;
    for (const platform::Row& r : db.query(sql).rows) {
        std::string line;
        for (size_t i = 0; i < r.size(); ++i) {
            const Variant& v = r[i];
            line += (i ? "|" : "");
            line += v.isNull()     ? std::string("-")
                    : v.isNumber() ? QString::number(v.asFloat(), 'g', 15).toStdString()
                                   : v.asString();
        }
        out.push_back(line);
    }
    return out;
}

// --- what the desk shows

// The text of a label or a box of a screen, found by its name.
template <typename Widget = QLabel>
QString shown(QWidget* screen, const char* name) {
    const auto* w = screen->findChild<Widget*>(QString::fromLatin1(name));
    return w ? w->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The rows of a grid as the attendant reads them, cells joined with " | ".
QStringList gridRows(QWidget* desk, const char* grid) {
    const auto* view = desk->findChild<QTableView*>(QString::fromLatin1(grid));
    if (!view) return {QStringLiteral("<no %1>").arg(QString::fromLatin1(grid))};
    const QAbstractItemModel* m = view->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// Rejects a screen a step leaves open when it stops early, so that a
// failure ends the test instead of waiting on the screen for ever.
struct CloseWhenDone {
    QWidget* screen;
    ~CloseWhenDone() {
        if (auto* dialog = qobject_cast<QDialog*>(screen); dialog && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    }
};

// Presses a key on a screen the way the attendant does: the screen active,
// so that its window shortcuts answer too.
void press(QWidget* screen, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The offscreen platform leaves a dialog opened over another inactive.
    QApplication::setActiveWindow(screen->window());
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
    QTest::keyClick(screen, key, modifiers);
}

// Runs `action` on the next screen that opens over `over`, which must be a
// `Screen`; a screen the action leaves open is closed.
template <typename Screen, typename Action>
void whenScreenOver(QWidget* over, Action action) {
    test_support::whenModalOver(over, [action](QWidget* w) mutable {
        CloseWhenDone closing{w};
        auto* screen = qobject_cast<Screen*>(w);
        ASSERT_NE(screen, nullptr) << "opened instead: " << w->metaObject()->className() << " "
                                   << w->windowTitle().toStdString();
        action(*screen);
    });
}

// What the desk shows of the current order.
struct OrderShown {
    QString number;
    QStringList items;
    QString value, fee, total;
    QStringList payments;
    QString change;
    bool operator==(const OrderShown&) const = default;
};

void PrintTo(const OrderShown& o, std::ostream* out) {
    *out << "\n  " << o.number.toStdString() << "\n  items:";
    for (const QString& i : o.items) *out << "\n    " << i.toStdString();
    *out << "\n  value " << o.value.toStdString() << ", fee " << o.fee.toStdString()
         << ", total " << o.total.toStdString() << "\n  payments:";
    for (const QString& p : o.payments) *out << "\n    " << p.toStdString();
    *out << "\n  change " << o.change.toStdString();
}

OrderShown orderShown(QWidget* desk) {
    return {shown(desk, "lblNrPedido"),           gridRows(desk, "dbgHistoricoItens"),
            shown(desk, "lblValorPedido"),        shown(desk, "lblValorEntrega"),
            shown(desk, "lblMensagemValorTotal"), gridRows(desk, "dbgRecebe"),
            shown(desk, "lblMensagemTroco")};
}

// A part of a screen the step works with, found by its name.
template <typename Widget = QWidget>
Widget* part(QWidget* screen, const char* name) {
    auto* w = screen->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << "no " << name << " on " << screen->objectName().toStdString();
    return w;
}

// Types into a box and presses Enter there; a box that is not there is a failure.
void typeAndEnter(QLineEdit* box, const QString& text) {
    if (!box) return;
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// --- the till

constexpr const char* kMaria = "11987654321";
constexpr int kPatienceMs = 60000;

class TelephoneOrder : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        till = std::make_unique<test_support::DemoHost>(DESK_MODULE_FILE, connectionString(),
                                                        tempDir());
        till->qtHost.log = [this](const std::string& line) { hostLog.push_back(line); };
        const QString folder = QString::fromStdString(tempDir());
        window = std::make_unique<app::TillWindow>(
            app::readTillInfo(folder, QString::fromStdString(connectionString())),
            [this](const VariantArray& params) { return till->openDesk(params); });
        QObject::connect(window.get(), &app::TillWindow::deskClosed, window.get(),
                         [this](const QString& line) { tillLines << line; });
        callerid::LineSettings line;
        line.port = 0;  // a free port of 127.0.0.1
        auto source = std::make_unique<callerid::LineCallerIdSource>(line, test_support::quickTiming());
        lineSource = source.get();
        callerId = new app::TillCallerId(*window, std::move(source), [this](const QString& digits) {
            return app::consumerByPhone(till->db, till->qtHost.till.cdFilial, digits.toStdString());
        });
        callerId->start();
        int exitCode = 0;
        window->setParams(app::parseOptions({QStringLiteral("desk-host")}, exitCode)->params);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        before = snapshot(db());
        // A screen nobody answers fails the test instead of hanging it: after
        // the patience the open screens are closed, the innermost first.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            watchdog.setInterval(200);
            auto* screen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!screen) return;
            ADD_FAILURE() << "left open: " << screen->metaObject()->className() << " "
                          << screen->windowTitle().toStdString();
            screen->done(QDialog::Rejected);
        });
        watchdog.start(kPatienceMs);
    }
    void TearDown() override {
        watchdog.stop();
        window.reset();
        till.reset();
        unsetenv("DESK_DB_URL");
        DbTest::TearDown();
    }

    // Pushes the number from the caller-ID box and waits for its notice.
    void call(const char* telephone) {
        box = std::make_unique<test_support::Box>(lineSource->listeningPort());
        box->send(QByteArray(telephone) + "\n");
        ASSERT_TRUE(test_support::eventually([&] { return callerId->panel()->noticeShown(); }));
    }

    // F12 and the sale screen: a pizza with a remark and a soft drink.
    void newOrder(QWidget* desk) {
        whenScreenOver<app::SaleDialog>(desk, [&](app::SaleDialog& sale) {
            saleTitle = sale.windowTitle();
            addLine(sale, "Pizza Calabresa", "2", "sem cebola");
            addLine(sale, "Refrigerante Lata", "", "");
            press(&sale, Qt::Key_F12);
        });
        press(desk, Qt::Key_F12);
        afterSale = orderShown(desk);
    }

    // F4 and the address screen: another street in Vila Mariana, whose fee
    // the order takes.
    void moveToVilaMariana(QWidget* desk) {
        whenScreenOver<app::AddressDialog>(desk, [&](app::AddressDialog& address) {
            addressWas = address.districtSearch()->text();
            QLineEdit* street = address.edit("DSENDECONS");
            QTest::keyClick(street, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(street, QStringLiteral("Rua Domingos de Morais"));
            QLineEdit* district = address.districtSearch();
            QTest::keyClick(district, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(district, QStringLiteral("vila mar"));
            QTest::keyClick(district, Qt::Key_Return);  // takes the district
            addressFee = address.feeLabel()->text();
            QTest::keyClick(street, Qt::Key_Return);  // "Gravar"
        });
        press(desk, Qt::Key_F4);
        afterAddress = orderShown(desk);
        district = shown(desk, "bldBairro");
        street = shown(desk, "bldEndereco");
    }

    // F9 and the payment screen: cash, change for 150,00.
    void payCashWithChange(QWidget* desk) {
        whenScreenOver<app::payment::PaymentScreen>(desk, [&](app::payment::PaymentScreen& pay) {
            due = shown(&pay, "lblTotal");
            auto* code = part<QLineEdit>(&pay, "edtForma");
            auto* amount = part<QLineEdit>(&pay, "edtValor");
            ASSERT_TRUE(code && amount);
            typeAndEnter(code, QStringLiteral("1"));  // Dinheiro
            amountLabel = shown(&pay, "lblValor");
            amount->selectAll();
            typeAndEnter(amount, QStringLiteral("150,00"));
            changeDue = shown(&pay, "lblTroco");
            QTest::keyClick(code, Qt::Key_F12);
        });
        press(desk, Qt::Key_F9);
        afterPayment = orderShown(desk);
    }

    // F11: the attendant at the till may not cancel alone; the manager
    // authorises, and the soft drink is cancelled.
    void cancelDrink(QWidget* desk) {
        whenScreenOver<QDialog>(desk, [&](QDialog& authorisation) {
            authorisationName = authorisation.objectName();
            typeAndEnter(part<QLineEdit>(&authorisation, "operador"), QStringLiteral("0002"));
            typeAndEnter(part<QLineEdit>(&authorisation, "senha"), QStringLiteral("9876"));
            // Authorised: the cancellation screen follows.
            whenScreenOver<QDialog>(desk, [&](QDialog& cancellation) {
                cancellationName = cancellation.objectName();
                auto* lines = part<QTableView>(&cancellation, "linhas");
                auto* reason = part(&cancellation, "motivo");
                ASSERT_TRUE(lines && reason);
                QTest::keyClick(lines, Qt::Key_Down);   // the soft drink
                QTest::keyClick(lines, Qt::Key_Space);  // marked whole
                QTest::keyClick(reason, Qt::Key_Down);  // the first reason
                QTest::keyClick(&cancellation, Qt::Key_F10);
            });
        });
        press(desk, Qt::Key_F11);
        afterCancel = orderShown(desk);
    }

    // The first product found for `search`, with a quantity ("" keeps 1) and a remark.
    static void addLine(app::SaleDialog& sale, const char* search, const char* quantity,
                        const char* remark) {
        QTest::keyClicks(sale.searchBox(), QString::fromUtf8(search));
        QTest::keyClick(sale.searchBox(), Qt::Key_Return);
        if (*quantity) QTest::keyClicks(sale.quantityBox(), quantity);
        QTest::keyClick(sale.quantityBox(), Qt::Key_Return);
        QTest::keyClicks(sale.remarkBox(), QString::fromUtf8(remark));
        QTest::keyClick(sale.remarkBox(), Qt::Key_Return);
    }

    QString saleTitle, addressWas, addressFee, district, street, due, amountLabel, changeDue,
        authorisationName, cancellationName;
    OrderShown afterSale, afterAddress, afterPayment, afterCancel;

    std::unique_ptr<test_support::DemoHost> till;
    std::unique_ptr<app::TillWindow> window;
    callerid::LineCallerIdSource* lineSource = nullptr;
    app::TillCallerId* callerId = nullptr;  // owned by the window
    std::unique_ptr<test_support::Box> box;
    std::vector<std::string> hostLog;
    QStringList tillLines;
    Snapshot before;
    QTimer watchdog;
};

TEST_P(TelephoneOrder, FromTheCallToTheTillWithTheOrderRecordedWhole) {
    call(kMaria);
    EXPECT_EQ(callerId->panel()->noticeText(),
              "chamada de (11)98765-4321 — Maria Aparecida dos Santos");

    QString consumer, telephone;
    test_support::whenModal([&](QWidget* desk) {
        CloseWhenDone closing{desk};
        ASSERT_EQ(desk->objectName(), "frmPedido");
        consumer = shown(desk, "bldNmCons");
        telephone = shown<QLineEdit>(desk, "edtTelefone");
        newOrder(desk);
        moveToVilaMariana(desk);
        payCashWithChange(desk);
        cancelDrink(desk);
        QTest::keyClick(desk, Qt::Key_Escape);
    });
    // Enter on the till window while the notice is up opens the desk on the caller.
    QTest::keyClick(window->paramEdit(0), Qt::Key_Return);

    EXPECT_EQ(consumer, "Maria Aparecida dos Santos");
    EXPECT_EQ(telephone, "(11)32145678");  // found by her mobile, shown by her main number
    EXPECT_EQ(saleTitle, "Venda - DLV_0000000006");
    const QString pizza = "Pendente | 2 | Pizza Calabresa | sem cebola | 99,8";
    EXPECT_EQ(afterSale, (OrderShown{"Pedido Nr. 0000000006",
                                     {pizza, "Pendente | 1 | Refrigerante Lata 350ml |  | 6,5"},
                                     "R$106,30",
                                     "R$ 5,00",
                                     "R$111,30",
                                     {},
                                     "Informar"}));

    EXPECT_EQ(addressWas, "Bela Vista");
    EXPECT_EQ(addressFee, "R$ 9,90");
    EXPECT_EQ(district, "Vila Mariana");
    EXPECT_EQ(street, "Rua Domingos de Morais");
    EXPECT_EQ(afterAddress, (OrderShown{"Pedido Nr. 0000000006",
                                        {pizza, "Pendente | 1 | Refrigerante Lata 350ml |  | 6,5"},
                                        "R$106,30",
                                        "R$ 9,90",
                                        "R$116,20",
                                        {},
                                        "Informar"}));

    EXPECT_EQ(due, "R$ 116,20");
    EXPECT_EQ(amountLabel, "Troco para:");
    EXPECT_EQ(changeDue, "R$ 33,80");
    EXPECT_EQ(afterPayment, (OrderShown{"Pedido Nr. 0000000006",
                                        {pizza, "Pendente | 1 | Refrigerante Lata 350ml |  | 6,5"},
                                        "R$106,30",
                                        "R$ 9,90",
                                        "R$116,20",
                                        {"Dinheiro | 150,00"},
                                        "R$33,80"}));

    EXPECT_EQ(authorisationName, "autorizacao");
    EXPECT_EQ(cancellationName, "cancelamento");
    EXPECT_EQ(afterCancel, (OrderShown{"Pedido Nr. 0000000006",
                                       {pizza, "Cancelado | 1 | Refrigerante Lata 350ml |  | 6,5"},
                                       "R$99,80",
                                       "R$ 9,90",
                                       "R$109,70",
                                       {"Dinheiro | 150,00"},
                                       "R$40,30"}));

    EXPECT_EQ(hostLog, (std::vector<std::string>{
                           "sale: order 0000000006 tab 0000000006: items 001 to 002 written by "
                           "operator 0001 at till 001",
                           "item cancellation of tab 0000000006: 1 line(s) cancelled"}));
    // Esc: the till gets the desk's answer and the notice is gone.
    EXPECT_FALSE(callerId->panel()->noticeShown());
    ASSERT_EQ(tillLines.size(), 1);
    EXPECT_EQ(tillLines[0],
              R"(result: ["VENDA_DELIVERY","","","","","","","B","",false,false])");

    // The order, whole.
    auto rows = [this](const std::string& sql) { return rowsOf(db(), sql); };
    const std::string order = " WHERE CDFILIAL = '0001' AND NRVENDAREST = '0000000006'";
    EXPECT_EQ(rows("SELECT CDLOJA, CDOPERADOR, CDCLIENTE, CDCONSUMIDOR FROM VENDAREST" + order),
              Rows({"01|0001|1001|1"}));
    EXPECT_EQ(rows("SELECT NRCOMANDA, DSCOMANDA, IDSTCOMANDA, VRACRCOMANDA, IDORGCMDVENDA,"
                   " IDRETBALLOJA FROM COMANDAVEN" + order),
              Rows({"0000000006|DLV_0000000006|1|9.9|DLV_QOR|N"}));
    EXPECT_EQ(rows("SELECT CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, DSENDECONSCOMAN,"
                   " NRENDECONSCOMAN, DSCOMPLENDCOCOM, DSREFENDCONSCOM, NRCEPCONSCOMAND"
                   " FROM COMANDAVEN" + order),
              Rows({"1058|SP|3550|004|Rua Domingos de Morais|120|Apto 42|"
                    "Portão azul, ao lado da padaria|01325-001"}));
    EXPECT_EQ(rows("SELECT NRCOMANDA, NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN,"
                   " TXPRODCOMVEN, IDSTPRCOMVEN, IDORIGEMVENDA FROM ITCOMANDAVEN" + order +
                   " ORDER BY NRPRODCOMVEN"),
              Rows({"0000000006|001|1002|2|49.9|sem cebola|1|DLV",
                    "0000000006|002|2001|1|6.5|-|6|DLV"}));
    EXPECT_EQ(rows("SELECT NRCOMANDA, NRPRODCOMVEN, NRPRODORIGEM, QTCANCELADA, CDMOTIVOCANC,"
                   " CDOPERADOR, CDOPERAUTOR FROM ITCANCCOMANDA" + order),
              Rows({"0000000006|002|002|1|01|0001|0002"}));
    EXPECT_EQ(rows("SELECT NRSEQMOVDLV, IDTIPOMOVIVEDLV, VRMOVIVENDDLV, CDTIPORECE, CDCLIENTE,"
                   " CDCONSUMIDOR, CDCAIXA FROM MOVCAIXADLV" + order + " ORDER BY NRSEQMOVDLV"),
              // the change line follows the cancellation; lines of a delivery name no till
              Rows({"0000000001|E|150|001|1001|1|", "0000000002|S|40.3|001|1001|1|"}));
    EXPECT_EQ(rows("SELECT CDFILIAL, CDCAIXA, CDOPERACAO, CDACESSO, IDRESULTADO, CDOPERADOR,"
                   " CDOPERAUTOR FROM LOGACESSO"),
              Rows({"0001|001|VERIFICA_ACESSO|1|A|0001|0002"}));
    EXPECT_TRUE(before["LOGACESSO"].empty());

    // And nothing else: rows added and removed, table by table; the
    // counters of the order, its tab and its items moved on.
    const std::map<std::string, TableChange> changes = changesBetween(before, snapshot(db()));
    std::map<std::string, std::pair<size_t, size_t>> changed;
    for (const auto& [table, change] : changes)
        changed[table] = {change.added.size(), change.removed.size()};
    EXPECT_EQ(changed, (std::map<std::string, std::pair<size_t, size_t>>{
                           {"COMANDAVEN", {1, 0}},
                           {"ITCANCCOMANDA", {1, 0}},
                           {"ITCOMANDAVEN", {2, 0}},
                           {"LOGACESSO", {1, 0}},
                           {"MOVCAIXADLV", {2, 0}},
                           {"PROXIMOCODIGO", {3, 2}},
                           {"VENDAREST", {1, 0}},
                       }));
    // The till reserves its order and tab numbers in blocks of 20.
    if (changes.count("PROXIMOCODIGO")) {
        const TableChange& counters = changes.at("PROXIMOCODIGO");
        EXPECT_EQ(counters.removed, Rows({"COMANDAVEN|0001||5|", "VENDAREST|0001||5|"}));
        EXPECT_EQ(counters.added, Rows({"COMANDAVEN|0001||25|", "ITCOMANDAVEN|0001|0000000006|2|",
                                        "VENDAREST|0001||25|"}));
    }
}

INSTANTIATE_DB_TEST_SUITE_P(TelephoneOrder);

}  // namespace
