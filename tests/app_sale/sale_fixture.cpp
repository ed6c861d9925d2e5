#include "sale_fixture.h"

#include "schema/demo.h"
#include "schema/schema.h"

namespace saletest {

void SaleDbTest::SetUp() {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    schema::createSchema(db(), false);
}

void SaleDbTest::loadDemoMenu() { schema::loadDemo(db()); }

int64_t SaleDbTest::count(const std::string& sql) {
    return db().query(sql).rows.at(0).at(0).asInteger();
}

}  // namespace saletest
