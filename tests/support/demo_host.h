#pragma once
// The reference host with the demo till in a temporary folder and the real
// module loaded, in one process: what a till has after its first start.
// Header only, for the screen tests and the benchmarks alike; the caller
// passes the module's file (the build's DESK_MODULE_FILE).
#include <QByteArray>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "app/dialogs/message_dialogs.h"
#include "app/till/demo_setup.h"
#include "app/till/desk_module.h"
#include "app/till/host_app.h"
#include "app/till/qt_host.h"

namespace test_support {

struct DemoHost {
    // An embedded database in the temporary folder.
    explicit DemoHost(const char* moduleFile) : DemoHost(moduleFile, {}, {}) {}
    // The empty database of `connection` and the till files in `tillFolder`;
    // either left empty: the embedded database and the temporary folder.
    DemoHost(const char* moduleFile, const std::string& connection, const std::string& tillFolder)
        : programFolder(tillFolder.empty() ? folder.path().toStdString() : tillFolder) {
        if (!folder.isValid()) throw std::runtime_error("no temporary folder");
        db.connectionString =
            connection.empty() ? "sqlite:" + folder.filePath("desk.db").toStdString() : connection;
        qputenv("DESK_DB_URL", QByteArray::fromStdString(db.connectionString));
        db.createIfMissing = true;  // as the host's first start does
        db.open();
        auto quiet = [](int, int, const std::string&) {};
        app::createDemoDatabase(db, quiet);
        app::writeDemoTillFiles(db, programFolder, quiet);
        qtHost.till = app::readTillContext(QString::fromStdString(programFolder));
        services = app::servicesOf(qtHost, dialogs);
        host::installHostServices(&services);
        qtHost.preparePaymentLog();
        module.load(moduleFile, {}, &services);
    }
    ~DemoHost() { host::installHostServices(nullptr); }
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    // The desk with these parameters, as the till window calls it.
    platform::Variant openDesk(const platform::VariantArray& params) {
        platform::Variant result = platform::Variant::array(11);
        module.openDesk(params, static_cast<int>(params.size()) - 1, result);
        return result;
    }

    QTemporaryDir folder;
    std::string programFolder;
    platform::db::Connection db;
    app::QtDialogs dialogs;
    app::QtHost qtHost{db, programFolder};
    host::HostServices services;
    app::DeskModule module;
};

}  // namespace test_support
