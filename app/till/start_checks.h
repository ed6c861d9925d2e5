#pragma once
// What the host checks at start, before the desk can be opened: the till
// folder the desk's start-up reads, and the delivery tables of the database.
// Each problem is a Portuguese sentence that names what is wrong and how to
// mend it; the till window shows it.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace app {

// What is wrong with the till folder (missing, not a folder, without or with
// a damaged PARAMETROSQOR.CDS, a damaged cached file); empty when the desk can
// read it. The technical detail of a damaged file goes to the log.
QString tillFolderProblem(const QString& programFolder);

// The delivery tables the database lacks, in schema order.
std::vector<std::string> missingTables(platform::db::Connection& db);

// The message for a database that lacks delivery tables: which, and the
// command that creates or checks them. `shownDatabase` has no password.
QString missingSchemaMessage(const QString& shownDatabase, const std::vector<std::string>& missing);

// Answers of the attendant: ask() a yes/no question, tell() a warning.
struct StartDialogs {
    std::function<bool(const QString&)> ask;
    std::function<void(const QString&)> tell;
};

// The delivery tables of the database at start. An embedded file without any
// is offered to be created (and is, on yes); otherwise the message is told.
// prepareHostTables (optional) runs for every database that has some of the
// tables, before the missing ones are counted: it gives a database made before
// the host's tables those (and a payment table created anew its trigger), and
// must not make an empty database look partial.
// Returns the problem that remains, empty when none. A database that cannot
// be reached is left to the desk's own message (the reason is logged).
QString checkDatabaseSchema(const QString& connection, const StartDialogs& dialogs,
                            const std::function<void()>& prepareHostTables = {});

}  // namespace app
