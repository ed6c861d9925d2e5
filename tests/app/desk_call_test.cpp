// The reference host with the real module: first start, services installed,
// the desk opened and left with Esc, as the till does it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/till/demo_setup.h"
#include "app/till/desk_module.h"
#include "app/dialogs/message_dialogs.h"
#include "app/till/qt_host.h"
#include "app/till/result_log.h"
#include "modal.h"

namespace {

using platform::Variant;
using platform::VariantArray;

class DeskCallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const std::string connection = "sqlite:" + folder.filePath("desk.db").toStdString();
        qputenv("DESK_DB_URL", QByteArray::fromStdString(connection));
        db.connectionString = connection;
        db.createIfMissing = true;  // as the host's first start does
        db.open();
        auto quiet = [](int, int, const std::string&) {};
        app::createDemoDatabase(db, quiet);
        app::writeDemoTillFiles(db, folder.path().toStdString(), quiet);
        services = app::servicesOf(qtHost, dialogs);
        host::installHostServices(&services);
        module.load(DESK_MODULE_FILE, {}, &services);
    }
    void TearDown() override { host::installHostServices(nullptr); }

    // Opens the desk with the parameters; `onDesk` acts on the shown screen.
    Variant openDesk(const VariantArray& params, std::function<void(QWidget*)> onDesk) {
        app_test::whenModal(std::move(onDesk));
        Variant result = Variant::array(11);
        module.openDesk(params, static_cast<int>(params.size()) - 1, result);
        return result;
    }

    QTemporaryDir folder;
    platform::db::Connection db;
    app::QtDialogs dialogs;
    app::QtHost qtHost{db, folder.path().toStdString()};
    host::HostServices services;
    app::DeskModule module;
};

const VariantArray kNoParams = {"", "", "", "", "", ""};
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

TEST_F(DeskCallTest, TwoCallsInARowEachOpenAFreshDesk) {
    for (int call = 0; call < 2; ++call) {
        const Variant result =
            openDesk(kNoParams, [](QWidget* desk) { QTest::keyClick(desk, Qt::Key_Escape); });
        EXPECT_EQ(app::formatResult(result), kExitLine) << "call " << call;
    }
}

}  // namespace
