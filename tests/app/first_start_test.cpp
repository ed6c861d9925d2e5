// The demo till of the first start: database and till files, on each engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/till/demo_setup.h"
#include "platform/data/clientdataset.h"
#include "support/db_test.h"

namespace {

namespace fs = std::filesystem;
using platform::FieldType;

// Builds the demo till before each test and checks what it leaves in the database and in the till
// folder. SetUp fills the database first and then writes the till files with the same connection,
// and the tests load those files back through ClientDataSet or query the tables. Database and
// folder come from DbTest, and the suite is instantiated over its engines at the end. The checks
// are about names, types and presence of columns more than about the demo values themselves.
class FirstStartTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside DbTest::SetUp ends only that function, so it has to be
        // asked for here; going on would fill a database that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        auto quiet = [](int, int, const std::string&) {};
        // The order matters: the till files are written from this connection, so the demo rows
        // have to be there first.
        app::createDemoDatabase(db(), quiet);
        app::writeDemoTillFiles(db(), tempDir(), quiet);
    }
};

TEST_P(FirstStartTest, ParameterFileHoldsEveryKeyTheStartUpReads) {
    platform::ClientDataSet params;
    params.loadFromFile((fs::path(tempDir()) / "PARAMETROSQOR.CDS").string());
    // Stops the test here if the record is missing, because the field values read further down
    // come from this single row.
    ASSERT_EQ(params.recordCount(), 1);
    const std::pair<const char*, FieldType> keys[] = {
        {"INCOR1", FieldType::Integer},
        {"INCOR2", FieldType::Integer},
        {"INCOR3", FieldType::Integer},
        {"INCOR4", FieldType::Integer},
        {"INCOR5", FieldType::Integer},
        {"INCOR6", FieldType::Integer},
        {"NRCONFTELA", FieldType::String},
        {"CDLOJA", FieldType::String},
        {"NMLOJA", FieldType::String},
        {"CDCLIENTE", FieldType::String},
        {"CDCCUSCLIE", FieldType::String},
        {"CDTIPOCONS", FieldType::String},
        {"IDCONTROPROD", FieldType::String},
        {"CDCAIXA", FieldType::String},
        {"CDFILIAL", FieldType::String},
        {"IDESQUEMA", FieldType::String},
        {"DSLOGOTELA", FieldType::String},
        {"UTILIZAIMPFIS", FieldType::Boolean},
        {"SISTEMAMOLBRASTIC", FieldType::Boolean},
        {"SISTEMAQORNFCE", FieldType::Boolean},
        {"IDTIPOGAVETA", FieldType::String},
        {"ctCancItemGen", FieldType::Integer},
        {"SISTEMAQORSAT", FieldType::Boolean},
        {"IDTIPOIMPNF3", FieldType::String},
        {"CDPORTIMPNF3", FieldType::String},
        {"IDVERGAVETANFIS", FieldType::String},
        {"IDZERAPEDDLVMEN", FieldType::String},
        {"IDTRATTAXAENTR", FieldType::String},
        {"IDEXTCONSCENTRAL", FieldType::String},
        {"DTABERCAIX", FieldType::DateTime},
        {"DSENDEFILI", FieldType::String},
        {"NMMUNICIPIOFILI", FieldType::String},
        {"CDINSCMUNIFILI", FieldType::String},
        {"IDUTILTEF", FieldType::String},
        {"IDIMPRCUPTEFRED", FieldType::String},
        {"IDIMPRTEF", FieldType::String},
        {"NMFILIAL", FieldType::String},
        {"IDPERCADCONSFCXA", FieldType::String},
        {"IDPEREDTCONSFCXA", FieldType::String},
    };
    // A missing key ends the test with its name, since the type check would otherwise use a null
    // field. A wrong type is only recorded, so one run can list several of them.
    for (const auto& [key, type] : keys) {
        platform::Field* field = params.findField(key);
        ASSERT_NE(field, nullptr) << key;
        EXPECT_EQ(field->dataType(), type) << key;
    }
    // The loop proved that the listed keys are present; equal counts add that the file has no
    // column outside the list. A key added to the file must be added above as well.
    EXPECT_EQ(params.fieldCount(), static_cast<int>(std::size(keys)));
    // The till is the demo branch's, with the defaults a new consumer needs.
    auto branch = db().query("SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = '" +
                             params.fieldByName("CDFILIAL").asString() + "'");
    // The branch code in the file has to lead to exactly one row of FILIAL, which ties the file to
    // the database it was written from.
    EXPECT_EQ(branch.rows.size(), 1u);
    for (const char* key : {"CDCLIENTE", "CDCCUSCLIE", "CDTIPOCONS", "CDCAIXA", "CDLOJA"})
        EXPECT_FALSE(params.fieldByName(key).asString().empty()) << key;
    EXPECT_EQ(params.fieldByName("IDPERCADCONSFCXA").asString(), "S");
}

TEST_P(FirstStartTest, CachedFilesDeclareTheirColumnsAndTheOperator) {
    struct File {
        const char* name;
        std::vector<const char*> columns;
    };
    const File files[] = {
        {"AliqImpFis.cds", {}},
        {"Cad_Cliente.cds",
         {"CDCLIENTE", "IDTPIJURCLIE", "NRINSJURCLIE", "NMRAZSOCCLIE", "NMFANTCLIE", "CDEXCLIENTE",
          "CDFILTABPREC", "CDTABEPREC"}},
        {"EcfCaixa.cds", {"NRECFCAIXA", "NRSERIEECF"}},
        {"DataMovimento.cds", {"DATAMOVIMENTO"}},
        {"ControleAcess.cds", {"CDOPERADOR", "NMOPERADOR", "DSSENHACAIXA"}},
        {"ConfTipoRece.cds",
         {"CDFILIAL", "CDTIPORECE", "NMTIPORECE", "VRTAXAADMI", "IDHABVENDAMAN"}},
    };
    // An entry with an empty column list, such as AliqImpFis.cds, is still loaded, but no column
    // is looked up in it.
    for (const File& file : files) {
        platform::ClientDataSet ds;
        ds.loadFromFile(app::cachedFilePath(tempDir(), file.name));
        for (const char* column : file.columns)
            EXPECT_NE(ds.findField(column), nullptr) << file.name << " " << column;
    }
    platform::ClientDataSet conf;
    conf.loadFromFile(app::cachedFilePath(tempDir(), "ConfTipoRece.cds"));
    // The table above names only five columns of this file; the count guards the rest of its
    // layout.
    EXPECT_EQ(conf.fieldCount(), 39);
    EXPECT_GT(conf.recordCount(), 0);
    platform::ClientDataSet access;
    access.loadFromFile(app::cachedFilePath(tempDir(), "ControleAcess.cds"));
    ASSERT_EQ(access.recordCount(), 1);
    EXPECT_FALSE(access.fieldByName("CDOPERADOR").asString().empty());
    EXPECT_TRUE(access.fieldByName("DSSENHACAIXA").isNull());  // no password in a till file
    platform::ClientDataSet day;
    day.loadFromFile(app::cachedFilePath(tempDir(), "DataMovimento.cds"));
    EXPECT_EQ(day.fieldByName("DATAMOVIMENTO").asDateTime(), platform::DateTime::today());
}

TEST_P(FirstStartTest, ASecondRunAddsNothingTwice) {
    auto before = db().query("SELECT COUNT(*) FROM CONSUMIDOR");
    // SetUp has already run this once, so this call is the second run. The count taken just before
    // it must stay the same.
    app::createDemoDatabase(db(), [](int, int, const std::string&) {});
    auto after = db().query("SELECT COUNT(*) FROM CONSUMIDOR");
    EXPECT_EQ(after.rows[0][0].asInteger(), before.rows[0][0].asInteger());
}

// The TEST_P bodies above are only patterns; this line supplies the parameters that turn them into
// tests that run.
INSTANTIATE_DB_TEST_SUITE_P(FirstStartTest);

}  // namespace
