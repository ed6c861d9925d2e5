// The sale screen driven offscreen with the keyboard, on the demo order
// 0000000003 (pending, items 001 and 002 recorded), on each engine.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/sale/sale_dialog.h"
#include "app/sale/vendacons.h"
#include "host/proxcodigo.h"
#include "sale_fixture.h"
#include "support/modal.h"
#include "support/scripted_host.h"

namespace {

using test_support::whenModal;
using platform::Variant;
using platform::VariantArray;

// items() spells this number out in its SQL, so the two must be changed together.
constexpr const char* kOrder = "0000000003";

// Matches any part of any text, case included, so tests can check a telling phrase without fixing
// the whole message.
bool contains(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

class SaleScreenTest : public saletest::SaleDbTest {
  protected:
    void SetUp() override {
        SaleDbTest::SetUp();
        // The base SetUp may have skipped or failed, and returning from it does not stop this one.
        // Without the check, the demo data would be loaded into a database that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        loadDemoMenu();
        host.install();  // questions and notices go through the host's dialogs
    }

    // The values are positional; the "02" is the shop that turns up later in CDLOJA of each new
    // item. The log callback captures the fixture, so a dialog built from this context must not
    // outlive the test.
    app::SaleContext till() {
        return {"0001", "02", "002", "ATENDENTE01",
                [this](const std::string& l) { log.push_back(l); }};
    }

    // The array is read by position and has ten elements; the 9 that callers pass with it is the
    // index of the last one.
    static VariantArray params(const std::string& order) {
        return {order, "DLV_" + order, "1001", "", order, "", "D", "1", false, "N"};
    }

    // The tests read these columns by index, r[0] to r[7], so the SELECT list and the checks must
    // change together. Ordering by item number puts newly added items after the recorded ones.
    std::vector<platform::Row> items() {
        return db()
            .query(
                "SELECT NRPRODCOMVEN, CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, TXPRODCOMVEN,"
                " IDSTPRCOMVEN, CDLOJA, IDORIGEMVENDA FROM ITCOMANDAVEN WHERE CDFILIAL = '0001'"
                " AND NRVENDAREST = '0000000003' AND NRCOMANDA = '0000000003'"
                " ORDER BY NRPRODCOMVEN")
            .rows;
    }

    // Types a search, picks the row `down` places below the first, and adds it.
    static void addLine(app::SaleDialog& d, const char* search, int down, const char* quantity,
                        const char* remark) {
        // Leftover text would become part of the new search, so the box is cleared first. An empty
        // quantity types nothing and keeps the "1" offered, while digits replace it because it is
        // selected. The three Returns walk through search, quantity and remark, and the last one
        // adds the line.
        d.searchBox()->clear();
        QTest::keyClicks(d.searchBox(), search);
        for (int i = 0; i < down; ++i) QTest::keyClick(d.searchBox(), Qt::Key_Down);
        QTest::keyClick(d.searchBox(), Qt::Key_Return);  // to the quantity, "1" selected
        if (*quantity) QTest::keyClicks(d.quantityBox(), quantity);
        QTest::keyClick(d.quantityBox(), Qt::Key_Return);  // to the remark
        QTest::keyClicks(d.remarkBox(), remark);
        QTest::keyClick(d.remarkBox(), Qt::Key_Return);  // adds, back to the search
    }

    test_support::ScriptedHost host;
    std::vector<std::string> log;
};

TEST_P(SaleScreenTest, AddsProductsWithQuantitiesAndARemarkInOneConfirmation) {
    app::SaleDialog d(db(), till(), app::SaleRequest::fromParams(params(kOrder), 9));
    ASSERT_TRUE(d.ready());
    d.show();
    // hasFocus(), checked further down, is true only in an active window, so the test waits for
    // activation before typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    using Tester = QAbstractItemModelTester;
    // In Fatal mode the testers abort the program as soon as a model breaks the rules of Qt's item
    // models. They are declared after the dialog and so are destroyed before the models they
    // watch.
    Tester productsChecked(d.productsView()->model(), Tester::FailureReportingMode::Fatal);
    Tester linesChecked(d.linesView()->model(), Tester::FailureReportingMode::Fatal);
    EXPECT_EQ(d.lineModel().rowCount(), 2);  // the recorded items, read-only
    EXPECT_EQ(d.totalLabel()->text(), "Total do pedido: R$ 63,50");

    QTest::keyClicks(d.searchBox(), "calab");
    const QAbstractItemModel* found = d.productsView()->model();
    ASSERT_EQ(found->rowCount(), 3);
    EXPECT_EQ(found->index(2, 1).data().toString(), "Pizza Calabresa");
    // Two places below the first of the three matches is row 2, Pizza Calabresa, code 1002.
    addLine(d, "calab", 2, "2", "sem cebola");
    addLine(d, "acai", 0, "", "");  // Açaí com Banana e Granola 500ml, quantity 1
    // Esc in the quantity drops the line being typed and keeps the screen.
    QTest::keyClicks(d.searchBox(), "x-tudo");
    QTest::keyClick(d.searchBox(), Qt::Key_Return);
    // The abandoned X-Tudo must not count: the two pending lines checked below are the pizza and
    // the açaí.
    QTest::keyClick(d.quantityBox(), Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.searchBox()->hasFocus());

    ASSERT_EQ(d.lineModel().pendingCount(), 2);
    // 2 x 49,90 + 29,00 = 128,80 for the new lines, and 63,50 already recorded + 128,80 = 192,30.
    EXPECT_EQ(d.totalLabel()->text(),
              "Total do pedido: R$ 192,30   (novos: 2 itens, R$ 128,80, não confirmados)");
    QTest::keyClick(&d, Qt::Key_F12);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.action(), "");

    // Read back from the database, not from the dialog's model, to show that F12 really wrote the
    // lines.
    const auto rows = items();
    ASSERT_EQ(rows.size(), 4u);
    const struct {
        const char* item;
        const char* product;
        double quantity, price;
        const char* remark;
    } expected[] = {{"003", "1002", 2, 49.90, "sem cebola"}, {"004", "3012", 1, 29.00, ""}};
    // rows[0] and rows[1] are the items recorded beforehand, so the new ones start at index 2,
    // numbered 003 and 004.
    for (size_t i = 0; i < 2; ++i) {
        const platform::Row& r = rows[i + 2];
        EXPECT_EQ(r[0].asString(), expected[i].item);
        EXPECT_EQ(r[1].asString(), expected[i].product);
        EXPECT_DOUBLE_EQ(r[2].asFloat(), expected[i].quantity);
        EXPECT_DOUBLE_EQ(r[3].asFloat(), expected[i].price);
        EXPECT_EQ(r[4].asString(), expected[i].remark);
        EXPECT_EQ(r[5].asString(), "1");
        EXPECT_EQ(r[6].asString(), "02");
        EXPECT_EQ(r[7].asString(), "DLV");
    }
    // One confirmation writes one log entry covering the whole range of items, not an entry per
    // line.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("items 003 to 004"), std::string::npos) << log[0];
}

TEST_P(SaleScreenTest, ALineNotConfirmedCanBeRemovedARecordedOneCannot) {
    app::SaleDialog d(db(), till(), app::SaleRequest::fromParams(params(kOrder), 9));
    d.show();
    addLine(d, "1002", 0, "", "");
    ASSERT_EQ(d.lineModel().rowCount(), 3);

    // Row 0 is a recorded item. Del leaves it in place and the attendant is told to use the
    // product cancellation instead.
    d.linesView()->selectRow(0);
    QTest::keyClick(d.linesView(), Qt::Key_Delete);
    EXPECT_TRUE(contains(host.messages(), "Use o cancelamento de produto"));
    EXPECT_EQ(d.lineModel().rowCount(), 3);

    // The new line sits after the two recorded ones, at row 2. Removing it needs no database work,
    // since it was never written.
    d.linesView()->selectRow(2);
    QTest::keyClick(d.linesView(), Qt::Key_Delete);
    EXPECT_EQ(d.lineModel().rowCount(), 2);
    EXPECT_EQ(d.lineModel().pendingCount(), 0);
    EXPECT_EQ(d.totalLabel()->text(), "Total do pedido: R$ 63,50");
}

TEST_P(SaleScreenTest, EscLeavesWithoutAddingAndAsksWhenLinesAreNotConfirmed) {
    // A line typed, then Esc: asked; "Não" stays, "Sim" leaves and nothing is written.
    whenModal([&](QWidget* w) {
        // The modal widget is the dialog runVendaCons opens. The cast is not checked at run time,
        // so this handler must be armed only for that dialog.
        auto* d = static_cast<app::SaleDialog*>(w);
        addLine(*d, "calab", 0, "3", "");
        // The answer is set before Esc because the question is asked and answered while that key
        // is being handled. By the next line the dialog has already acted on it.
        host.answerQuestion(false);
        QTest::keyClick(d->searchBox(), Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        host.answerQuestion(true);
        QTest::keyClick(d->searchBox(), Qt::Key_Escape);
    });
    Variant result = Variant::array(10);
    // This call blocks until the handler above has closed the dialog, so the checks that follow
    // see its final result.
    app::runVendaCons(db(), till(), params(kOrder), 9, result);
    // One question for the "Não" and another for the "Sim": staying does not silence the next one.
    EXPECT_EQ(host.count("Mensagem"), 2);
    EXPECT_TRUE(contains(host.messages(), "não confirmado"));
    ASSERT_TRUE(result.isArray());
    EXPECT_EQ(result.asArray().size(), 10u);
    // Leaving puts an empty text in the first element and keeps the array at its ten elements.
    EXPECT_EQ(result[0], Variant(""));
    EXPECT_EQ(items().size(), 2u);

    // Nothing typed: Esc leaves at once.
    host.clear();
    // Nothing is typed here, so no answer is arranged; the count of zero below shows that no
    // question was asked.
    whenModal([&](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    result = Variant::array(10);
    app::runVendaCons(db(), till(), params(kOrder), 9, result);
    EXPECT_EQ(host.count("Mensagem"), 0);
    EXPECT_EQ(result[0], Variant(""));
}

TEST_P(SaleScreenTest, FecharSistemaAnswersFechaSistemaWithoutWriting) {
    whenModal([&](QWidget* w) {
        auto* d = static_cast<app::SaleDialog*>(w);
        addLine(*d, "acai", 0, "", "");
        // The button is found by its object name, so the screen must keep that name.
        auto* fechar = d->findChild<QPushButton*>("btnFecharSistema");
        host.answerQuestion(false);  // first thought better of
        fechar->click();
        EXPECT_TRUE(d->isVisible());
        host.answerQuestion(true);
        fechar->click();
    });
    Variant result = Variant::array(10);
    app::runVendaCons(db(), till(), params(kOrder), 9, result);
    // The first element carries the request to close the system back to the caller; after a plain
    // Esc it is an empty text.
    EXPECT_EQ(result[0], Variant(app::kFechaSistema));
    // The açaí line was pending when the button was confirmed, and it is dropped rather than saved
    // on the way out.
    EXPECT_EQ(items().size(), 2u);
}

TEST_P(SaleScreenTest, AConfirmationWritesEveryLineOrNone) {
    // An item 004 written past the numbering service: the second line collides.
    db().execute(
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDPRODUTO,"
        " QTPRODCOMVEN, VRPRECCOMVEN, IDSTPRCOMVEN) VALUES ('0001', '0000000003', '0000000003',"
        " '004', '2001', 1, 6.5, '1')");
    // The two lines about to be added draw 003 and 004. The first can be inserted, the second
    // meets the existing 004, and the failure must then undo the first one too.
    app::SaleDialog d(db(), till(), app::SaleRequest::fromParams(params(kOrder), 9));
    d.show();
    addLine(d, "calab", 2, "", "");
    addLine(d, "acai", 0, "", "");
    // The short text, and the database's behind "Detalhes".
    QString said, more, details;
    // confirm() shows its error in a modal box, so this handler has to be armed before the call.
    // The strings are captured by reference and are filled by the time confirm() returns; clicking
    // the escape button is what lets it return.
    whenModal([&](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        said = box->text();
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == "Detalhes") more = b->text();
        details = box->detailedText();
        box->escapeButton()->click();
    });
    // Called directly instead of through F12, so that its return value can be checked.
    EXPECT_FALSE(d.confirm());
    EXPECT_EQ(said, "Os produtos não foram gravados; o pedido ficou como estava.");
    EXPECT_EQ(more, "Detalhes");
    EXPECT_FALSE(details.isEmpty());
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("not written"), std::string::npos) << log.back();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lineModel().pendingCount(), 2);  // still there to try again

    EXPECT_EQ(items().size(), 3u);  // 001, 002 and 004: nothing of the two lines
    // The numbers drawn were given back with the rollback.
    EXPECT_EQ(host::TdtmQorProxCodigo(db()).PrxItemComanda("0001", kOrder, 1), "003");
}

// No modal handler is armed: the refusal must come before any dialog, or the call would wait for
// one that no one closes.
TEST_P(SaleScreenTest, AnOrderThatTakesNoProductsIsRefusedWithoutAScreen) {
    const struct {
        const char* order;
        const char* message;
    } cases[] = {
        {"0000000099", "não encontrado"}, {"0000000001", "não aceita mais produtos"},  // dispatched
    };
    for (const auto& c : cases) {
        // Messages of the previous case are cleared, so each case is judged by its own.
        host.clear();
        Variant result = Variant::array(10);
        app::runVendaCons(db(), till(), params(c.order), 9, result);
        EXPECT_TRUE(contains(host.messages(), c.message)) << c.order;
        EXPECT_EQ(result[0], Variant(""));
    }
}

// Runs the TEST_P cases above once per engine.
INSTANTIATE_DB_TEST_SUITE_P(SaleScreenTest);

}  // namespace
