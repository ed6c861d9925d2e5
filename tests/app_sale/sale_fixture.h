#pragma once
// A database with the module's schema, the reference host's tables and,
// when asked, the demo branch with its menu (schema/host/demo-cardapio.sql).
#include <string>

#include "support/db_test.h"

namespace saletest {

class SaleDbTest : public test_support::DbTest {
  protected:
    void SetUp() override;
    // Loads the demo branch and its menu.
    void loadDemoMenu();
    // Runs a script of schema/host as it is, in one transaction.
    void runHostScript(const std::string& file);

    int64_t count(const std::string& sql);
};

}  // namespace saletest
