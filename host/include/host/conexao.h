#pragma once
// Connection settings and connection set-up of the common library.
//
// Where the connection string comes from, first match wins:
//  1. the environment variable DESK_DB_URL;
//  2. the settings file: the path in DESK_SETTINGS, else
//     $XDG_CONFIG_HOME/delivery-desk/connection.conf (~/.config when unset),
//     lines "key=value": url=..., password=... (and name.url / name.password
//     for a named connection);
//  3. the embedded database "sqlite:" + $XDG_DATA_HOME/delivery-desk/desk.db
//     (~/.local/share when unset).
// docs/connection-settings.md describes the keys.
#include <chrono>
#include <exception>
#include <string>

#include "platform/db/database.h"

namespace host {

// The resolved settings, for tools and messages.
struct ConnectionSettings {
    std::string connectionString;  // with the password when one was given apart
    std::string source;            // "DESK_DB_URL", the settings file path, or "default"
    // The connection string without its password, safe to show or log.
    std::string redacted() const;
};

// Resolves the settings of the named connection ("" = the default one).
// Throws std::runtime_error naming the settings file and line when the file
// cannot be read or holds a line that is not a known key=value.
ConnectionSettings ResolveConnectionSettings(const std::string& name = {});

// The connection string of the central database (see above). When it falls
// back to the embedded database, the data folder is created.
std::string _GetStringConexQor(const std::string& name);

// The longest one call of the connection may wait for the database
// (connecting, a lock, an answer), from the first of: DESK_DB_TIMEOUT, the
// settings file's "timeout" ("NAME.timeout" for a named connection), 15 s.
// In seconds, fractions allowed; 0 means no bound. A value that is no such
// number is an error naming where it came from.
std::chrono::milliseconds ConnectionTimeout(const std::string& name = {});

// "SQLITE" or "POSTGRESQL": the kind of database the connection string names.
std::string _UsedDatabase(const std::string& name);
// The same for a given connection string; throws when it names no known kind.
std::string UsedDatabaseOf(const std::string& connectionString);

// Prepares an open connection for the module's statements: on PostgreSQL the
// client encoding, the date style and the statement and lock timeouts; on
// SQLite the driver has set the journal, the busy timeout and the foreign-key
// pragma already. On every engine it registers the database routines that the
// engine lacks (RegisterDatabaseRoutines).
void SetADODBSession(platform::db::Connection& connection);

// The text reported for a database failure: the context (when given), the
// failure's own text, its SQLSTATE and the database it happened on. The
// password of the connection never appears in it.
std::string ADOExceptionMessage(const std::exception& error, platform::db::Connection& connection,
                                const std::string& context);

// Registers, once per process, the routines that stand in for the stored
// procedures on engines without them (the SQLite ATUALIZA_SALDO_CONS_FKB).
void RegisterDatabaseRoutines();

// The balance recomputation itself, on any connection (the SQLite routine).
void AtualizaSaldoConsumidor(platform::db::Connection& connection, const std::string& cliente,
                             const std::string& consumidor, const std::string& familia,
                             const platform::DateTime& inicio);

}  // namespace host
