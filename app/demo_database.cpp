/*
 * Reports step 1 of 9 through progress, then throws std::runtime_error, leaving the database
 * untouched.
 */
#include <stdexcept>

#include "app/demo_setup.h"

namespace app {

void createDemoDatabase(platform::db::Connection& db, const Progress& progress) {
    progress(1, 9, "Criando as tabelas");
    (void)db;
    throw std::runtime_error("The schema library is not built into this host");
}

}  // namespace app
