#pragma once
// Creating and checking a delivery desk database: the schema script of each
// engine (built into the program), creating tables and indexes, and a check
// of tables and columns. The demo data and the synthetic branches are in
// schema/demo.h (library deskdemo).
#include <map>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace schema {

// The whole script of an engine, as in schema/sqlite.sql or schema/postgresql.sql.
const std::string& script(platform::db::Engine engine);
// The reference host's script of an engine: the scripts of schema/host/ in
// their order (catalogue, access, cancellation, payment with its capture
// trigger on MOVCAIXADLV). The host's own tables, which the module never
// reads (docs/host-tables.md), are created, dropped and checked with the schema.
const std::string& hostScript(platform::db::Engine engine);
// The schema in two parts: tables (the module's, with the PostgreSQL
// procedure, then the host's), then the indexes of both.
std::string tablesScript(platform::db::Engine engine);
std::vector<std::string> indexStatements(platform::db::Engine engine);
// Table names of the schema, in script order: the module's, then the host's.
const std::vector<std::string>& tableNames();
// The host's tables alone.
const std::vector<std::string>& hostTableNames();

// Tables of the schema that already exist in the database.
std::vector<std::string> existingTables(platform::db::Connection& connection);

// Creates every table (and, unless withIndexes is false, every index) in one
// transaction. When some of the tables exist already it refuses with an
// EDatabaseError naming them, unless force is set: then the host's capture
// trigger and the schema's tables are dropped first (their rows are lost).
void createSchema(platform::db::Connection& connection, bool force, bool withIndexes = true);
// Creates the indexes that are missing.
void createIndexes(platform::db::Connection& connection);
// Gives a database made before some of the host's tables those tables, one
// host script at a time, and a MOVCAIXADLV without the capture trigger the
// trigger, in one transaction; nothing when all are there. Refuses with an
// EDatabaseError naming the missing ones when a script's tables are only
// partly there.
void createHostTables(platform::db::Connection& connection);
// For loads that bring their own transaction: the tables (and, unless
// withIndexes is false, the indexes) inside the caller's transaction, and
// dropping the indexes so that they are built once after many rows.
void createTables(platform::db::Connection& connection, bool withIndexes);
void dropIndexes(platform::db::Connection& connection);

// What a column of the schema holds at most: a text's width in characters, or
// the bound of a number's magnitude (NUMERIC(18,4): below 10^14). Zero where
// the schema sets none. Column names are unique in their meaning across the
// tables, so one name has one limit.
struct ColumnLimit {
    int width = 0;
    double magnitude = 0;
};
// By column name (upper case), read from the PostgreSQL script, whose types
// carry every width and precision.
const std::map<std::string, ColumnLimit>& columnLimits();

// Problems of the database against the schema: missing tables, columns,
// indexes, (PostgreSQL) the balance procedure and the host's capture
// trigger, and columns of another kind
// or narrower than the schema's. Empty when the database is complete.
std::vector<std::string> checkSchema(platform::db::Connection& connection);

}  // namespace schema
