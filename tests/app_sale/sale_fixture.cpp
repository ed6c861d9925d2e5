/*
 * Prepares the schema for each sale test and loads the demo data only for those that ask.
 */
#include "sale_fixture.h"

#include "schema/demo.h"
#include "schema/schema.h"

namespace saletest {

void SaleDbTest::SetUp() {
    DbTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it is checked
    // here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    schema::createSchema(db(), false);
}

void SaleDbTest::loadDemoMenu() { schema::loadDemo(db()); }

}  // namespace saletest
