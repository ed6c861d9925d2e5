// The reference host with the real module: first start, services installed,
// the desk opened and left with Esc, as the till does it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/consumer/consumer_by_phone.h"
#include "app/till/result_log.h"
#include "schema/demo.h"
#include "support/demo_host.h"
#include "support/modal.h"

namespace {

using platform::Variant;
using platform::VariantArray;

class DeskCallTest : public ::testing::Test {
  protected:
    // Opens the desk with the parameters; `onDesk` acts on the shown screen.
    Variant openDesk(const VariantArray& params, std::function<void(QWidget*)> onDesk) {
        test_support::whenModal(std::move(onDesk));
        return demo.openDesk(params);
    }

    test_support::DemoHost demo{DESK_MODULE_FILE};
    platform::db::Connection& db = demo.db;
};

const VariantArray kNoParams = {"", "", "", "", "", ""};
// Eleven values, as many as the result array has slots; the "B" sits at index 7.
const char* const kExitLine = R"(["VENDA_DELIVERY","","","","","","","B","",false,false])";

TEST_F(DeskCallTest, EscBringsTheHostBackWithVendaDeliveryAndB) {
    QString shown;
    const Variant result = openDesk(kNoParams, [&](QWidget* desk) {
        shown = desk->objectName();
        QTest::keyClick(desk, Qt::Key_Escape);
    });
    EXPECT_EQ(shown, "frmPedido");
    EXPECT_EQ(app::formatResult(result), kExitLine);
}

// Both calls use the same loaded module and database, so state left over from the first would show
// in the second.
TEST_F(DeskCallTest, TwoCallsInARowEachOpenAFreshDesk) {
    for (int call = 0; call < 2; ++call) {
        const Variant result =
            openDesk(kNoParams, [](QWidget* desk) { QTest::keyClick(desk, Qt::Key_Escape); });
        EXPECT_EQ(app::formatResult(result), kExitLine) << "call " << call;
    }
}

// What the till window does with a call: the telephone, and the consumer
// when exactly one has the number, so that the desk opens identified.
TEST_F(DeskCallTest, ACallersTelephoneAndItsOnlyConsumerOpenTheDeskIdentified) {
    const app::PhoneMatch match = app::consumerByPhone(db, schema::kDemoFilial, "11987654321");
    ASSERT_EQ(match.count, 1);
    QString name;
    openDesk({"", "11987654321", "", "", match.cdConsumidor, ""}, [&](QWidget* desk) {
        name = desk->findChild<QLabel*>("bldNmCons")->text();
        QTest::keyClick(desk, Qt::Key_Escape);
    });
    EXPECT_TRUE(name.contains("Maria")) << name.toStdString();
}

}  // namespace
