// The scope-bound transaction guard.
#include "platform/db/database.h"

namespace platform::db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.beginTrans();
    open_ = true;
}

Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
    connection_.commitTrans();
    open_ = false;
}

void Transaction::rollback() noexcept {
    if (!open_) return;
    open_ = false;
    try {
        connection_.rollbackTrans();
    } catch (...) {
        // The connection is gone; the server drops the transaction with it.
    }
}

}  // namespace platform::db
