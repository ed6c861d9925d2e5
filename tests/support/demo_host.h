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
#include "app/till/qt_host.h"

namespace test_support {

struct DemoHost {
    explicit DemoHost(const char* moduleFile) {
        if (!folder.isValid()) throw std::runtime_error("no temporary folder");
        const std::string connection = "sqlite:" + folder.filePath("desk.db").toStdString();
        qputenv("DESK_DB_URL", QByteArray::fromStdString(connection));
        db.connectionString = connection;
        db.open();
        auto quiet = [](int, int, const std::string&) {};
        app::createDemoDatabase(db, quiet);
        app::writeDemoTillFiles(db, folder.path().toStdString(), quiet);
        services = app::servicesOf(qtHost, dialogs);
        host::installHostServices(&services);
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
    platform::db::Connection db;
    app::QtDialogs dialogs;
    app::QtHost qtHost{db, folder.path().toStdString()};
    host::HostServices services;
    app::DeskModule module;
};

}  // namespace test_support
