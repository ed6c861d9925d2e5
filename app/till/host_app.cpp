#include "app/till/host_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "app/callerid/caller_id_settings.h"
#include "app/callerid/ui/till_caller_id.h"
#include "app/consumer/consumer_by_phone.h"
#include "app/devices/ui/printer_settings_dialog.h"
#include "app/till/demo_devices.h"
#include "app/till/demo_setup.h"
#include "app/till/desk_module.h"
#include "app/till/host_settings.h"
#include "app/till/options.h"
#include "app/dialogs/message_dialogs.h"
#include "app/payment/control_log_dialog.h"
#include "app/till/qt_host.h"
#include "app/till/start_checks.h"
#include "app/till/till_window.h"
#include "host/conexao.h"
#include "platform/data/packetfile.h"
#include "platform/db/database.h"

namespace app {

namespace {

void fail(const QString& text) {
    std::cerr << "desk-host: " << text.toStdString() << std::endl;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("desk-host"), text);
    box.exec();
}

// Creates the demo database and till files, with a progress dialog. A
// database this start created is removed again when a step fails.
void firstStart(HostSettings& settings, const QString& connection, const QString& programFolder) {
    QProgressDialog progress(QStringLiteral("Preparando o caixa de demonstração…"), QString(), 0,
                             9);
    progress.setWindowTitle(QStringLiteral("Primeiro início"));
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    auto report = [&](int step, int total, const std::string& text) {
        progress.setMaximum(total);
        progress.setValue(step);
        progress.setLabelText(QString::fromStdString(text));
        std::cout << "first start: " << text << std::endl;
        QCoreApplication::processEvents();
    };

    // Only an embedded database file that this start creates is removed again.
    const bool embedded = connection.startsWith(QStringLiteral("sqlite:"));
    const QString dbPath = embedded ? connection.mid(QStringLiteral("sqlite:").size()) : QString();
    const bool created = embedded && !QFileInfo::exists(dbPath);
    if (embedded) QDir().mkpath(QFileInfo(dbPath).absolutePath());
    platform::db::Connection db;
    db.connectionString = connection.toStdString();
    db.createIfMissing = true;  // the first start creates the embedded database
    db.timeout = {};            // a load, not a till's call
    try {
        db.open();
        createDemoDatabase(db, report);  // creates only what is missing
        if (!QFileInfo::exists(QDir(programFolder).filePath(kParametrosFile)))
            writeDemoTillFiles(db, programFolder.toStdString(), report);
        db.close();
        settings.save();
    } catch (...) {
        db.close();
        if (created) {
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                std::filesystem::remove((dbPath + suffix).toStdString());
        }
        throw;
    }
}

// The first row of a till file, loaded once for all its fields: "?" for a
// field it lacks, and for every field of a file that cannot be read.
class TillFile {
  public:
    explicit TillFile(const QString& path) {
        try {
            packet_ = platform::loadPacketFile(path.toStdString());
        } catch (const std::exception&) {
            // left without rows: every field reads "?"
        }
    }
    QString text(const char* field) const {
        try {
            if (packet_.rowCount() == 0 || packet_.fieldIndex(field) < 0) return QStringLiteral("?");
            return QString::fromStdString(packet_.value(0, field).asString());
        } catch (const std::exception&) {
            return QStringLiteral("?");
        }
    }

  private:
    platform::DataPacket packet_;
};

}  // namespace

TillInfo readTillInfo(const QString& programFolder, const QString& connection) {
    const TillFile params(QDir(programFolder).filePath(kParametrosFile));
    const TillFile access(
        QString::fromStdString(cachedFilePath(programFolder.toStdString(), "ControleAcess.cds")));
    TillInfo info;
    info.branch = params.text("CDFILIAL") + QStringLiteral(" - ") + params.text("NMFILIAL");
    info.till = params.text("CDCAIXA");
    info.operatorName =
        access.text("CDOPERADOR") + QStringLiteral(" - ") + access.text("NMOPERADOR");
    info.database =
        QString::fromStdString(platform::db::redactConnectionString(connection.toStdString()));
    return info;
}

TillContext readTillContext(const QString& programFolder) {
    const TillFile params(QDir(programFolder).filePath(kParametrosFile));
    const TillFile access(
        QString::fromStdString(cachedFilePath(programFolder.toStdString(), "ControleAcess.cds")));
    auto text = [](const TillFile& file, const char* field) {
        const QString v = file.text(field);
        return v == QStringLiteral("?") ? std::string() : v.toStdString();
    };
    TillContext till;
    till.cdFilial = text(params, "CDFILIAL");
    till.cdCliente = text(params, "CDCLIENTE");
    till.cdTipoCons = text(params, "CDTIPOCONS");
    till.cdCCusClie = text(params, "CDCCUSCLIE");
    till.cdLoja = text(params, "CDLOJA");
    till.cdCaixa = text(params, "CDCAIXA");
    till.cdOperador = text(access, "CDOPERADOR");
    till.ctCancItemGen = QString::fromStdString(text(params, "ctCancItemGen")).toInt();
    return till;
}

int runHost(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("desk-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.1.0"));
    // Options first, so that --help works without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    int exitCode = 0;
    const auto options = parseOptions(arguments, exitCode);
    if (!options) return exitCode;
    QApplication application(argc, argv);

    const QString executableFolder = QCoreApplication::applicationDirPath();
    HostSettings settings = HostSettings::load(options->settingsFile);
    if (!options->programFolder.isEmpty())
        settings.programFolder = QFileInfo(options->programFolder).absoluteFilePath();
    const QString defaultFolder =
        defaultProgramFolder(executableFolder, DeskModule::installedLayout(executableFolder));
    if (!settings.existed && settings.programFolder.isEmpty() && defaultFolder != executableFolder)
        settings.programFolder = defaultFolder;  // kept in the settings of an installed host
    const QString programFolder =
        resolveProgramFolder(options->programFolder, settings, defaultFolder);

    // The database: the settings' own connection when they name one (handed to
    // the module through DESK_DB_URL), else the common library's connection
    // settings, which the module resolves the same way.
    if (!settings.existed && settings.connection.isEmpty() && !options->settingsFile.isEmpty()) {
        // A host given its own settings file keeps its embedded database
        // beside it, unless the common library names a database.
        try {
            if (host::ResolveConnectionSettings().source == "default")
                settings.connection = QStringLiteral("sqlite:") +
                                      QFileInfo(settings.file).absoluteDir().filePath("desk.db");
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
            return 1;
        }
    }
    QString connection = settings.connection;
    try {
        if (connection.isEmpty())
            connection = QString::fromStdString(host::_GetStringConexQor(""));
        else
            qputenv("DESK_DB_URL", connection.toUtf8());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return 1;
    }
    if (!settings.existed) {
        try {
            firstStart(settings, connection, programFolder);
            // The demo printer's receipts go beside a settings file given on
            // the command line, else to the host's data folder.
            const QString dataFolder = options->settingsFile.isEmpty()
                                           ? HostSettings::dataFolder()
                                           : QFileInfo(settings.file).absolutePath();
            writeDemoDeviceSettings(settings.file, dataFolder);
        } catch (const std::exception& e) {
            fail(QStringLiteral("The demo till could not be prepared: %1")
                     .arg(QString::fromUtf8(e.what())));
            return 1;
        }
    }

    platform::db::Connection db;
    db.name = "desk-host";
    db.connectionString = connection.toStdString();
    QtDialogs dialogs;
    QtHost qtHost(db, programFolder.toStdString());
    qtHost.till = readTillContext(programFolder);
    {
        QSettings ini(settings.file, QSettings::IniFormat);
        qtHost.loadPrinters(ini);
    }
    dialogs.detailsFor = [&qtHost](const QString& text) { return qtHost.deviceFailureDetail(text); };
    host::HostServices services = servicesOf(qtHost, dialogs);
    host::installHostServices(&services);

    DeskModule module;
    try {
        module.load(options->modulePath, executableFolder, &services);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return 1;
    }
    std::cout << "module: " << module.fileName().toStdString() << std::endl;
    std::cout << "program folder: " << programFolder.toStdString() << std::endl;

    // What would make the desk fail, named before it is opened. The host's own
    // tables are prepared within the check, so that an empty database is
    // still offered the whole schema.
    const QString schemaProblem = checkDatabaseSchema(
        connection,
        {[&dialogs](const QString& q) { return dialogs.showMessage(q.toStdString(), 1, true); },
         [&dialogs](const QString& t) { dialogs.showMessage(t.toStdString(), 2, false); }},
        [&qtHost] { qtHost.preparePaymentLog(); });
    QStringList problems;
    for (const QString& problem : {tillFolderProblem(programFolder), schemaProblem}) {
        if (problem.isEmpty()) continue;
        problems << problem;
        std::cerr << "desk-host: " << problem.toStdString() << std::endl;
    }
    TillWindow window(readTillInfo(programFolder, connection),
                      [&module](const platform::VariantArray& params) {
                          platform::Variant result = platform::Variant::array(11);
                          module.openDesk(params, static_cast<int>(params.size()) - 1, result);
                          return result;
                      });
    window.setProblem(problems.join(QLatin1Char('\n')));
    window.setParams(options->params);
    window.addTool(QStringLiteral("&Impressoras…"), QStringLiteral("btnImpressoras"), [&] {
        PrinterSettingsDialog dialog(settings.file, &window);
        dialog.onSaved = [&qtHost](const std::vector<devices::PrinterSettings>& printers) {
            qtHost.setPrinters(devices::PrinterRegistry(printers));
        };
        dialog.exec();
    });
    // Caller ID, when the settings choose a source; the window owns it.
    {
        QSettings ini(settings.file, QSettings::IniFormat);
        if (auto source = callerid::createCallerIdSource(callerid::CallerIdSettings::load(ini))) {
            auto* callerId = new TillCallerId(
                window, std::move(source), [&db, &qtHost](const QString& digits) {
                    return consumerByPhone(db, qtHost.till.cdFilial, digits.toStdString());
                });
            callerId->start();
        }
    }
    window.addAccessLogButton([&db, &window] {
        payment::ControlLogDialog view(db, &window);
        view.exec();
    });
    QObject::connect(&window, &TillWindow::deskClosed, &window, [&](const QString& line) {
        std::cout << line.toStdString() << std::endl;
        if (options->quitAfterDesk) QTimer::singleShot(0, &application, &QApplication::quit);
    });
    window.show();
    if (options->openAtOnce) QTimer::singleShot(0, &window, &TillWindow::openDesk);
    return application.exec();
}

}  // namespace app
