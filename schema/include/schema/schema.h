#pragma once
// Creating, filling and checking a delivery desk database: the schema script
// of each engine (built into the program), the demo data, a generator of
// large synthetic branches and a check of tables and columns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace schema {

// The whole script of an engine, as in schema/sqlite.sql or schema/postgresql.sql.
const std::string& script(platform::db::Engine engine);
// Its two parts: tables (and the PostgreSQL procedure), then indexes.
std::string tablesScript(platform::db::Engine engine);
std::vector<std::string> indexStatements(platform::db::Engine engine);
// Table names of the schema, in script order.
const std::vector<std::string>& tableNames();

// Tables of the schema that already exist in the database.
std::vector<std::string> existingTables(platform::db::Connection& connection);

// Creates every table (and, unless withIndexes is false, every index) in one
// transaction. When some of the tables exist already it refuses with an
// EDatabaseError naming them, unless force is set: then the schema's tables
// are dropped first (their rows are lost).
void createSchema(platform::db::Connection& connection, bool force, bool withIndexes = true);
// Creates the indexes that are missing.
void createIndexes(platform::db::Connection& connection);

// Loads the demo branch (docs/demo-data.md) in one transaction. Refuses when
// the demo branch is there already. Birthdays and order dates follow the
// clock (DateTime::now()).
void loadDemo(platform::db::Connection& connection);
// The demo branch code.
constexpr const char* kDemoFilial = "0001";

// Progress of a long load: what is being written, how many done of how many.
using Progress = std::function<void(const std::string& what, int64_t done, int64_t total)>;

struct SynthResult {
    int64_t consumers = 0;
    int64_t orders = 0;
    int64_t items = 0;
    bool indexesRebuilt = false;  // the indexes were dropped and built after the rows
};

// Fills a synthetic branch (kSynthFilial) with `consumers` consumers of one
// client linked to it, each with `ordersPerConsumer` orders of two items.
// Creates the schema when it is missing. Everything goes in one transaction;
// on an empty database the secondary indexes are built after the rows.
// Refuses when the synthetic branch is there already.
SynthResult synth(platform::db::Connection& connection, int64_t consumers,
                  int64_t ordersPerConsumer, const Progress& progress = {});
constexpr const char* kSynthFilial = "0900";

// Problems of the database against the schema: missing tables, columns,
// indexes and (PostgreSQL) the balance procedure, and columns of another kind
// or narrower than the schema's. Empty when the database is complete.
std::vector<std::string> checkSchema(platform::db::Connection& connection);

}  // namespace schema
