#pragma once
// Helpers shared by the schema sources; not part of the library's API.
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace schema {

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(platform::db::Connection& c) : c_(c) { c_.beginTrans(); }
    ~Transaction() {
        if (!done_) {
            try {
                c_.rollbackTrans();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        c_.commitTrans();
        done_ = true;
    }

private:
    platform::db::Connection& c_;
    bool done_ = false;
};

std::vector<std::string> indexNames(platform::db::Engine engine);
void dropIndexes(platform::db::Connection& connection);
// The tables (and indexes) of the schema, inside the caller's transaction.
void createTables(platform::db::Connection& connection, bool withIndexes);

}  // namespace schema
