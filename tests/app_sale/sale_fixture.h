#pragma once
// A database with the schema (the module's and the reference host's tables)
// and, when asked, the demo branch with its menu.
#include <string>

#include "support/db_test.h"

namespace saletest {

class SaleDbTest : public test_support::DbTest {
  protected:
    void SetUp() override;
    // Loads the demo branch and its menu.
    void loadDemoMenu();
};

}  // namespace saletest
