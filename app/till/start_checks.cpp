/*
 * Checks the till folder and the database schema and words each problem for the attendant.
 * tillFolderProblem stops at the first fault, going from the folder itself to the parameter file
 * and then to the cached files. checkDatabaseSchema opens a connection of its own, compares the
 * existing tables with the schema's list, and may create them after asking. In both, an empty
 * string means nothing to show, and exception details go to the failure log rather than into the
 * sentence.
 */
#include "app/till/start_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "app/till/demo_setup.h"
#include "host/failure.h"
#include "platform/data/packetfile.h"
#include "schema/schema.h"

namespace app {

namespace {

// The cached files the desk's start-up loads when they exist.
constexpr const char* kCachedFiles[] = {"AliqImpFis.cds",    "Cad_Cliente.cds",
                                        "ConfTipoRece.cds",  "EcfCaixa.cds",
                                        "DataMovimento.cds", "ControleAcess.cds"};
// The keys the till window shows.
constexpr const char* kShownKeys[] = {"CDFILIAL", "NMFILIAL", "CDCAIXA"};

// Logs the same sentence that it returns, so what the window shows can be found in the log beside
// its technical cause.
QString damaged(const QString& file, const QString& folder, const std::exception& e) {
    const QString text = QStringLiteral("O arquivo %1 da pasta do caixa %2 está danificado.").arg(file, folder);
    host::logFailure(text.toStdString(), e.what());
    return text;
}

}  // namespace

QString tillFolderProblem(const QString& programFolder) {
    const QFileInfo folder(programFolder);
    if (!folder.exists()) return QStringLiteral("A pasta do caixa %1 não existe.").arg(programFolder);
    if (!folder.isDir()) return QStringLiteral("A pasta do caixa %1 não é uma pasta.").arg(programFolder);
    const QString params = QDir(programFolder).filePath(QString::fromLatin1(kParametrosFile));
    if (!QFileInfo::exists(params))
        return QStringLiteral("A pasta do caixa %1 não tem o arquivo %2.")
            .arg(programFolder, QString::fromLatin1(kParametrosFile));
    try {
        const platform::DataPacket packet = platform::loadPacketFile(params.toStdString());
        if (packet.rowCount() == 0)
            return QStringLiteral("O arquivo %1 da pasta do caixa %2 não tem registro.")
                .arg(QString::fromLatin1(kParametrosFile), programFolder);
        // Only the presence of the field is tested: a CDFILIAL column with an empty value passes.
        for (const char* key : kShownKeys)
            if (packet.fieldIndex(key) < 0)
                return QStringLiteral("O arquivo %1 da pasta do caixa %2 não tem a chave %3.")
                    .arg(QString::fromLatin1(kParametrosFile), programFolder, QString::fromLatin1(key));
    } catch (const std::exception& e) {
        return damaged(QString::fromLatin1(kParametrosFile), programFolder, e);
    }
    for (const char* name : kCachedFiles) {
        const std::string path = cachedFilePath(programFolder.toStdString(), name);
        // A cached file may be absent; only one that exists and cannot be loaded is a problem.
        if (!QFileInfo::exists(QString::fromStdString(path))) continue;
        try {
            // Loaded just to see whether it throws; the packet is discarded.
            platform::loadPacketFile(path);
        } catch (const std::exception& e) {
            return damaged(QStringLiteral("Dados/Cadastros/") + QString::fromLatin1(name), programFolder, e);
        }
    }
    return {};
}

std::vector<std::string> missingTables(platform::db::Connection& db) {
    const std::vector<std::string> existing = schema::existingTables(db);
    std::vector<std::string> missing;
    // Walks the schema's list, not the database's, so the order is the schema's and foreign tables
    // are ignored. With schema A, B, C and existing C, X, A the result is B.
    for (const std::string& t : schema::tableNames())
        if (std::find(existing.begin(), existing.end(), t) == existing.end()) missing.push_back(t);
    return missing;
}

QString missingSchemaMessage(const QString& shownDatabase, const std::vector<std::string>& missing) {
    // Comparing counts is enough because missing is drawn from tableNames(): an equal count means
    // that none exists. The single arg() fills both places of %1.
    if (missing.size() == schema::tableNames().size())
        return QStringLiteral("O banco de dados %1 não tem as tabelas do pedido delivery. "
                              "Para criá-las: deskdb init %1")
            .arg(shownDatabase);
    QStringList names;
    for (const std::string& t : missing) names << QString::fromStdString(t);
    // Both values are given to one arg() call, so a percent sign followed by a digit in the
    // database name is not taken for a marker.
    return QStringLiteral("O banco de dados %1 não tem todas as tabelas do pedido delivery "
                          "(faltam: %2). Para ver o que falta: deskdb check %1")
        .arg(shownDatabase, names.join(QStringLiteral(", ")));
}

QString checkDatabaseSchema(const QString& connection, const StartDialogs& dialogs,
                            const std::function<void()>& prepareHostTables) {
    platform::db::Connection db;
    db.name = "desk-host";
    db.connectionString = connection.toStdString();
    // The sentences below use this form, never the raw connection string, which may hold a
    // password.
    const QString shown = QString::fromStdString(platform::db::redactConnectionString(db.connectionString));
    // Declared outside the try because the handler reads it to tell how far the check got.
    std::vector<std::string> missing;
    try {
        db.open();
        missing = missingTables(db);
        const bool none = missing.size() == schema::tableNames().size();
        if (!none && prepareHostTables) {
            prepareHostTables();  // also a complete database: a lost capture trigger
            // Counted again because the preparation may have added some of the missing tables. A
            // complete database needs no second count.
            if (!missing.empty()) missing = missingTables(db);
        }
        if (missing.empty()) return {};
        const bool embedded = db.engine() == platform::db::Engine::SQLite;
        // Creation is offered only for an embedded database with no delivery table at all. A
        // partial one, or one on a server, gets the message with the command instead.
        if (embedded && none) {
            const QString question =
                QStringLiteral("O banco de dados %1 não tem as tabelas do pedido delivery.\n\n"
                               "Deseja criá-las agora?")
                    .arg(shown);
            if (dialogs.ask(question)) {
                schema::createSchema(db, false);
                return {};
            }
            return missingSchemaMessage(shown, missing);  // declined: no second dialog
        }
    } catch (const std::exception& e) {
        host::logFailure("Não foi possível verificar as tabelas do banco de dados " +
                             shown.toStdString() + ".",
                         e.what());
        // The list stays empty until the first count returns, so this covers a failed open or
        // count, and also a failed preparation of a complete database.
        if (missing.empty()) return {};  // not reached: the desk reports it when opened
        const QString text = QStringLiteral("Não foi possível criar as tabelas do banco de dados %1.").arg(shown);
        dialogs.tell(text);
        return text;
    }
    const QString text = missingSchemaMessage(shown, missing);
    dialogs.tell(text);
    return text;
}

}  // namespace app
