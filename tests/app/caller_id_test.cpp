// Caller ID on the till window, offscreen: numbers pushed to the line input
// on 127.0.0.1, the consumer looked up in the demo branch of each engine,
// the notice, the recent calls and the desk opened on the caller's number
// (through the till window's desk call, here a double of the module call).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

#include "app/callerid/line_source.h"
#include "app/callerid/ui/call_panel.h"
#include "app/callerid/ui/till_caller_id.h"
#include "app/consumer/consumer_by_phone.h"
#include "app/till/demo_setup.h"
#include "app/till/till_window.h"
#include "schema/demo.h"
#include "support/call_box.h"
#include "support/db_test.h"

namespace {

using platform::Variant;
using platform::VariantArray;

using test_support::Box;
using test_support::eventually;
using test_support::quickTiming;

// The till window with its desk call recorded, and caller ID from the line
// input listening on a free port.
class TillCalls {
  public:
    using Lookup = app::TillCallerId::Lookup;

    explicit TillCalls(Lookup lookup, callerid::LineSettings line = listenAnywhere())
        : window({"0001 - Demo", "001", "0001 - Atendente", "demo"},
                 [this](const VariantArray& params) {
                     deskCalls.push_back(params);
                     if (whileDeskOpen) whileDeskOpen();
                     return Variant::array(11);
                 }) {
        auto source = std::make_unique<callerid::LineCallerIdSource>(line, quickTiming());
        lineSource = source.get();
        callerId = new app::TillCallerId(window, std::move(source), std::move(lookup));
        callerId->start();
    }

    static callerid::LineSettings listenAnywhere() {
        callerid::LineSettings s;
        s.port = 0;
        return s;
    }

    app::CallPanel& panel() const { return *callerId->panel(); }
    int recentCalls() const { return panel().recentList()->topLevelItemCount(); }
    // Pushes one line and waits until the call reached the till window.
    void call(const QByteArray& line) {
        const int before = recentCalls();
        if (!box) box = std::make_unique<Box>(lineSource->listeningPort());
        box->send(line);
        EXPECT_TRUE(eventually([&] { return recentCalls() > before; })) << line.toStdString();
    }
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    std::vector<VariantArray> deskCalls;
    std::function<void()> whileDeskOpen;
    app::TillWindow window;
    callerid::LineCallerIdSource* lineSource = nullptr;
    app::TillCallerId* callerId = nullptr;  // owned by the window
    std::unique_ptr<Box> box;
};

VariantArray deskOn(const char* telephone, const char* consumer) {
    return {"", telephone, "", "", consumer, ""};
}

// --- with the demo branch on each engine

class CallerIdOnTheTill : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app::createDemoDatabase(db(), [](int, int, const std::string&) {});
        till = std::make_unique<TillCalls>([this](const QString& digits) {
            return app::consumerByPhone(db(), schema::kDemoFilial, digits.toStdString());
        });
    }
    void TearDown() override {
        till.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<TillCalls> till;
};

TEST_P(CallerIdOnTheTill, ACallShowsItsNoticeWithoutTakingTheKeyboardAndEnterOpensTheDeskOnIt) {
    till->showActive();
    QLineEdit* typing = till->window.paramEdit(2);
    typing->setFocus();
    QTest::keyClicks(typing, "DLV_");

    till->call("11987654321\n");
    ASSERT_TRUE(till->panel().noticeShown());
    EXPECT_EQ(till->panel().noticeText(), "chamada de (11)98765-4321 — Maria Aparecida dos Santos");
    EXPECT_EQ(QApplication::focusWidget(), typing);
    EXPECT_EQ(QApplication::activeWindow(), &till->window);
    QTest::keyClicks(typing, "12");
    EXPECT_EQ(typing->text(), "DLV_12");

    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_EQ(till->deskCalls.size(), 1u);
    EXPECT_EQ(till->deskCalls[0], deskOn("11987654321", "1"));
    EXPECT_FALSE(till->panel().noticeShown());
    const QTreeWidgetItem* recent = till->panel().recentList()->topLevelItem(0);
    EXPECT_EQ(recent->text(1), "(11)98765-4321");
    EXPECT_EQ(recent->text(2), "Maria Aparecida dos Santos");
}

// A call opens the desk for a new order of the till's kind: what the last
// order left in the other fields goes.
TEST_P(CallerIdOnTheTill, ACallClearsTheLastOrdersParametersAndKeepsTheOrderKind) {
    till->window.setParams({"0000000003", "1132145678", "DLV_0000000003", "0000000003", "2", "D"});
    till->call("11987654321\n");
    till->panel().noticeButton()->click();
    ASSERT_EQ(till->deskCalls.size(), 1u);
    EXPECT_EQ(till->deskCalls[0], (VariantArray{"", "11987654321", "", "", "1", "D"}));
}

// The desk gets the consumer only when exactly one active consumer of the
// branch has the number; otherwise it gets the telephone alone.
TEST_P(CallerIdOnTheTill, AClickOnTheNoticeOpensTheDeskOnTheNumberAndItsOnlyConsumer) {
    struct Case {
        QByteArray line;
        QString notice;
        VariantArray desk;
    };
    const Case cases[] = {
        {"+55 (11) 98765-4321\r\n", "chamada de (11)98765-4321 — Maria Aparecida dos Santos",
         deskOn("11987654321", "1")},
        {"1132145678\n", "chamada de (11)3214-5678", deskOn("1132145678", "")},  // shared
        {"1135556666\n", "chamada de (11)3555-6666", deskOn("1135556666", "")},  // inactive
        {"1137779999\n", "chamada de (11)3777-9999", deskOn("1137779999", "")},  // other branch's
        {"1100000000\n", "chamada de (11)0000-0000", deskOn("1100000000", "")},  // nobody
    };
    for (const Case& c : cases) {
        till->deskCalls.clear();
        till->call(c.line);
        EXPECT_EQ(till->panel().noticeText(), c.notice);
        till->panel().noticeButton()->click();
        ASSERT_EQ(till->deskCalls.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(till->deskCalls[0], c.desk) << c.line.toStdString();
    }
}

TEST_P(CallerIdOnTheTill, ACallWhileTheDeskIsOpenWaitsInTheRecentCalls) {
    till->showActive();
    bool noticeWhileOpen = true;
    till->whileDeskOpen = [&] {
        till->whileDeskOpen = nullptr;
        till->call("11987654321\n");
        noticeWhileOpen = till->panel().noticeShown();
    };
    till->window.openButton()->click();
    ASSERT_EQ(till->recentCalls(), 1);
    EXPECT_FALSE(noticeWhileOpen);
    EXPECT_FALSE(till->panel().noticeShown());  // the call is not announced afterwards

    QTreeWidget* recent = till->panel().recentList();
    recent->setFocus();
    recent->setCurrentItem(recent->topLevelItem(0));
    QTest::keyClick(recent, Qt::Key_Return);
    ASSERT_EQ(till->deskCalls.size(), 2u);
    EXPECT_EQ(till->deskCalls[1], deskOn("11987654321", "1"));
}

INSTANTIATE_DB_TEST_SUITE_P(CallerIdOnTheTill);

// --- without a database

TEST(CallPanel, KeepsTheLastTenCallsNewestFirst) {
    app::CallPanel panel;
    for (int i = 0; i < 12; ++i)
        panel.addRecent({QStringLiteral("119876543%1").arg(i, 2, 10, QLatin1Char('0')), {}, {},
                         QTime(10, 0, i)});
    QTreeWidget* list = panel.recentList();
    ASSERT_EQ(list->topLevelItemCount(), app::CallPanel::kRecentCalls);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "10:00:11");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "(11)98765-4311");
    EXPECT_EQ(list->topLevelItem(9)->text(0), "10:00:02");
}

TEST(CallerIdStatus, GarbageIsIgnoredAndAFailingLookUpLeavesTheCallWithoutAName) {
    TillCalls till([](const QString&) -> app::PhoneMatch {
        throw std::runtime_error("database gone");
    });
    ASSERT_NE(till.lineSource->listeningPort(), 0);
    Box box(till.lineSource->listeningPort());
    box.send(QByteArray("\x00\xff\xfe garbage\n", 13));
    box.send("RING\n" + QByteArray(3000, '9') + "\n");
    box.send("11987654321\n");
    ASSERT_TRUE(eventually([&] { return till.recentCalls() == 1; }));
    EXPECT_EQ(till.panel().noticeText(), "chamada de (11)98765-4321");
}

// A box the till connects to goes away and comes back: the status line says so.
TEST(CallerIdStatus, TheStatusLineFollowsALostBoxAndItsReturn) {
    QTcpServer boxServer;
    ASSERT_TRUE(boxServer.listen(QHostAddress::LocalHost));
    callerid::LineSettings line;
    line.mode = callerid::LineSettings::Mode::Connect;
    line.port = boxServer.serverPort();
    TillCalls till({}, line);
    QLabel* status = till.callerId->statusLine();
    ASSERT_TRUE(eventually([&] { return boxServer.hasPendingConnections(); }));
    QTcpSocket* peer = boxServer.nextPendingConnection();
    ASSERT_TRUE(eventually([&] { return status->text().endsWith("pronto"); }))
        << status->text().toStdString();

    peer->write("11987654321\n");
    ASSERT_TRUE(eventually([&] { return till.recentCalls() == 1; }));
    peer->close();
    ASSERT_TRUE(eventually([&] { return status->text().contains("sem conexão"); }))
        << status->text().toStdString();
    ASSERT_TRUE(eventually([&] { return boxServer.hasPendingConnections(); }));
    QTcpSocket* again = boxServer.nextPendingConnection();
    ASSERT_TRUE(eventually([&] { return status->text().endsWith("pronto"); }));
    again->write("1130305050\n");
    ASSERT_TRUE(eventually([&] { return till.recentCalls() == 2; }));
}

}  // namespace
