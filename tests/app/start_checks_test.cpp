// What desk-host checks at start: the till folder and the database's delivery
// tables, each problem a sentence that names what is wrong.
#include "app/till/start_checks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>

#include "app/till/demo_setup.h"
#include "platform/data/packetfile.h"
#include "schema/schema.h"
#include "support/db_test.h"

namespace {

namespace fs = std::filesystem;

// Unlike a fixture that creates the schema in SetUp, this one leaves the database empty. Each test
// builds the state it needs: empty, partial, or lacking only the host's tables.
class StartChecksTest : public test_support::DbTest {
  protected:
    // Only composes the path and creates nothing, since a folder that does not exist is itself one
    // of the cases.
    QString folder() const { return QString::fromStdString(tempDir()) + "/caixa"; }
    // Writes a valid packet with one text field for each key and a single row of "1" values. The
    // tests vary which keys are present, not what they hold.
    void writeParameters(std::vector<std::string> keys) {
        std::vector<platform::FieldDef> fields;
        platform::Row row;
        for (const std::string& k : keys) {
            platform::FieldDef f;
            f.name = k;
            f.type = platform::FieldType::String;
            f.size = 20;
            fields.push_back(f);
            row.push_back(platform::Variant("1"));
        }
        // Needed because the test removes the whole folder before each case.
        fs::create_directories(folder().toStdString());
        platform::savePacketFile((fs::path(folder().toStdString()) / app::kParametrosFile).string(),
                                 platform::DataPacket(fields, {row}));
    }
    static void writeText(const QString& path, const char* text) {
        // Creates only the parent folders. The same helper can therefore put a plain file where
        // the till folder should be, or a file deep under Dados/Cadastros.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT_TRUE needs a function returning void and leaves only this one; the calling test
        // goes on and fails at its own check.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_P(StartChecksTest, AMissingOrDamagedTillFolderIsNamedWithTheReason) {
    // The cases capture this by reference and run later in the loop, so it has to outlive them.
    const QString f = folder();
    struct Case {
        std::function<void()> prepare;
        QString problem;
    };
    const Case cases[] = {
        {[] {}, "A pasta do caixa " + f + " não existe."},
        {[&] { writeText(f, "x"); }, "A pasta do caixa " + f + " não é uma pasta."},
        {[&] { QDir().mkpath(f); }, "A pasta do caixa " + f + " não tem o arquivo PARAMETROSQOR.CDS."},
        {[&] { writeText(f + "/PARAMETROSQOR.CDS", "{ not a packet"); },
         "O arquivo PARAMETROSQOR.CDS da pasta do caixa " + f + " está danificado."},
        {[&] { writeParameters({"CDFILIAL", "NMFILIAL"}); },
         "O arquivo PARAMETROSQOR.CDS da pasta do caixa " + f + " não tem a chave CDCAIXA."},
        {[&] {
             // The parameters must be complete first, or the check would stop at them and not
             // reach the second file. The last case has the same keys without that file and
             // reports no problem, so the file may be absent but not damaged.
             writeParameters({"CDFILIAL", "NMFILIAL", "CDCAIXA"});
             writeText(f + "/Dados/Cadastros/ControleAcess.cds", "[");
         },
         "O arquivo Dados/Cadastros/ControleAcess.cds da pasta do caixa " + f + " está danificado."},
        {[&] { writeParameters({"CDFILIAL", "NMFILIAL", "CDCAIXA"}); }, QString()},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing. remove_all takes a plain file as well as a folder tree,
        // which the second case needs, and a path that does not exist is no error.
        fs::remove_all(f.toStdString());
        c.prepare();
        EXPECT_EQ(app::tillFolderProblem(f).toStdString(), c.problem.toStdString());
    }
}

TEST_P(StartChecksTest, ADatabaseWithoutTheDeliveryTablesSaysWhatIsMissingAndHowToCreateIt) {
    QStringList asked, told;
    // Answers no to each question and records questions and messages apart, so the test can tell
    // an offer from a notice.
    const app::StartDialogs no{[&](const QString& q) { asked << q; return false; },
                               [&](const QString& t) { told << t; }};
    const QString url = QString::fromStdString(connectionString());
    // The message is expected to carry the redacted form of the connection string, so the
    // comparison uses the same function and not the raw string.
    const QString shown = QString::fromStdString(platform::db::redactConnectionString(connectionString()));
    const QString problem = app::checkDatabaseSchema(url, no);
    EXPECT_TRUE(problem.contains("não tem as tabelas do pedido delivery")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("deskdb init " + shown)) << problem.toStdString();
    // Only an embedded file is offered to be created; a server is told.
    EXPECT_EQ(asked.size(), isSQLite() ? 1 : 0);
    EXPECT_EQ(told.size(), isSQLite() ? 0 : 1);

    // Some tables only: they are named, and nothing is offered.
    db().execute("CREATE TABLE FILIAL (CDFILIAL VARCHAR(4))");
    // Drops the question recorded by the first check, which would otherwise make the last
    // expectation fail on SQLite.
    asked.clear();
    const QString partial = app::checkDatabaseSchema(url, no);
    EXPECT_TRUE(partial.contains("faltam: LOJA, CAIXA")) << partial.toStdString();
    EXPECT_TRUE(partial.contains("deskdb check")) << partial.toStdString();
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(StartChecksTest, AnEmbeddedFileWithoutTablesIsCreatedOnYes) {
    if (!isSQLite()) GTEST_SKIP() << "only an embedded file is offered";
    const app::StartDialogs yes{[](const QString&) { return true; }, [](const QString&) {}};
    EXPECT_EQ(app::checkDatabaseSchema(QString::fromStdString(connectionString()), yes), QString());
    // Read through the fixture's own connection, so the tables really are in the file that the
    // connection string names. The check after it finds them complete and reports nothing.
    EXPECT_TRUE(app::missingTables(db()).empty());
    EXPECT_EQ(app::checkDatabaseSchema(QString::fromStdString(connectionString()), yes), QString());
}

// The host prepares its own tables within the check, as desk-host starts:
// an empty database is not made partial by them first.
TEST_P(StartChecksTest, AnEmptyDatabaseIsOfferedTheSchemaBeforeTheHostTablesArePrepared) {
    int prepared = 0;
    const auto prepare = [&] {
        ++prepared;
        schema::createHostTables(db());
    };
    QStringList asked, told;
    const app::StartDialogs no{[&](const QString& q) { asked << q; return false; },
                               [&](const QString& t) { told << t; }};
    const QString url = QString::fromStdString(connectionString());
    const QString shown = QString::fromStdString(platform::db::redactConnectionString(connectionString()));
    const QString problem = app::checkDatabaseSchema(url, no, prepare);
    EXPECT_TRUE(problem.contains("deskdb init " + shown)) << problem.toStdString();
    EXPECT_EQ(asked.size(), isSQLite() ? 1 : 0);
    // Had the preparation run first, the host's tables would exist and the database would count as
    // partial, losing the offer to create it.
    EXPECT_EQ(prepared, 0);
    // Declined: still empty, so the next start offers it again.
    EXPECT_EQ(app::missingTables(db()).size(), schema::tableNames().size());
    if (isSQLite()) {
        const app::StartDialogs yes{[](const QString&) { return true; }, [](const QString&) {}};
        // The same database, now answered with yes: the check creates the tables and reports no
        // problem in the same call.
        EXPECT_EQ(app::checkDatabaseSchema(url, yes, prepare), QString());
        EXPECT_TRUE(app::missingTables(db()).empty());
    }
}

TEST_P(StartChecksTest, ADatabaseMadeBeforeTheHostTablesGetsThemWithoutAMessage) {
    schema::createSchema(db(), false);
    // Leaves all but the host's tables in place, so the only thing missing is what the callback
    // creates.
    for (const std::string& t : schema::hostTableNames()) db().execute("DROP TABLE " + t);
    int prepared = 0;
    QStringList asked, told;
    const app::StartDialogs no{[&](const QString& q) { asked << q; return false; },
                               [&](const QString& t) { told << t; }};
    const QString problem = app::checkDatabaseSchema(QString::fromStdString(connectionString()), no, [&] {
        ++prepared;
        schema::createHostTables(db());
    });
    EXPECT_EQ(problem, QString());
    // The preparation has to run before the missing tables are judged; otherwise this database
    // would be reported as partial.
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(app::missingTables(db()).empty());
    // A complete database is prepared too: its payment table may lack the trigger.
    EXPECT_EQ(app::checkDatabaseSchema(QString::fromStdString(connectionString()), no, [&] { ++prepared; }),
              QString());
    EXPECT_EQ(prepared, 2);
}

INSTANTIATE_DB_TEST_SUITE_P(StartChecksTest);

}  // namespace
