#include "sale_fixture.h"

#include <fstream>
#include <sstream>

#include "schema/demo.h"
#include "schema/schema.h"

namespace saletest {

void SaleDbTest::SetUp() {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    schema::createSchema(db(), false);
    runHostScript(isSQLite() ? "sqlite.sql" : "postgresql.sql");
}

void SaleDbTest::runHostScript(const std::string& file) {
    const std::string path = std::string(DESK_HOST_SCHEMA_DIR) + "/" + file;
    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    db().beginTrans();
    db().execute(text.str());
    db().commitTrans();
}

void SaleDbTest::loadDemoMenu() {
    schema::loadDemo(db());
    runHostScript("demo-cardapio.sql");
}

int64_t SaleDbTest::count(const std::string& sql) {
    return db().query(sql).rows.at(0).at(0).asInteger();
}

}  // namespace saletest
