// Operators, rights and the access log of the reference host, and the tool
// command that sets a password.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <QTableWidget>

#include "access_fixture.h"
#include "app/access/access_check.h"
#include "app/access/access_log.h"
#include "app/access/operators.h"
#include "app/payment/control_log.h"
#include "app/payment/control_log_dialog.h"

namespace access_test {
namespace {

using app::access::Authorisation;

// Adds nothing to the fixture. The separate name gives these tests their own suite, which the
// macro at the end of the file instantiates by that name.
class OperatorsTest : public AccessDbTest {};

TEST_P(OperatorsTest, PasswordsAreKeptOnlyAsSaltedArgon2idHashes) {
    const std::string attendant = value("SELECT DSSENHAHASH FROM OPERADOR WHERE CDOPERADOR = '0001'");
    const std::string manager = value("SELECT DSSENHAHASH FROM OPERADOR WHERE CDOPERADOR = '0002'");
    // rfind with position 0 can match only at index 0, so this is a prefix test on the stored
    // hash.
    EXPECT_EQ(attendant.rfind("$argon2id$", 0), 0u) << attendant;
    EXPECT_EQ(attendant.find("1234"), std::string::npos);
    EXPECT_EQ(manager.find("9876"), std::string::npos);

    // The same password twice gives two hashes (each its own salt).
    app::access::setOperatorPassword(db(), "0001", "9876");
    // 0001 now has the same password as 0002. The table below relies on it: once 0001 is made
    // inactive, "9876" is its right password, so the refusal can come only from its state.
    EXPECT_NE(value("SELECT DSSENHAHASH FROM OPERADOR WHERE CDOPERADOR = '0001'"), manager);

    // 0003 gets the right but no hash, and 0001 gets the right but is switched off. Neither lacks
    // access code 1, so their refusals in the table cannot be mistaken for a missing right.
    db().execute("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, IDATIVO) VALUES ('0003', 'Sem Senha', 'S')");
    db().execute("INSERT INTO OPERADORACESSO (CDOPERADOR, CDACESSO) VALUES ('0003', 1)");
    db().execute("UPDATE OPERADOR SET IDATIVO = 'N' WHERE CDOPERADOR = '0001'");
    db().execute("INSERT INTO OPERADORACESSO (CDOPERADOR, CDACESSO) VALUES ('0001', 1)");
    struct Caso {
        const char* code;
        const char* password;
        int accessCode;
        Authorisation expected;
    };
    // NoRight needs valid credentials first: 0002 with its own password gets it for code 2. A
    // wrong password, an inactive operator, one without a password and an unknown code all give
    // the same BadCredentials answer.
    const Caso casos[] = {
        {"0002", "9876", 1, Authorisation::Granted},
        {"0002", "9875", 1, Authorisation::BadCredentials},
        {"0002", "", 1, Authorisation::BadCredentials},
        {"0002", "9876", 2, Authorisation::NoRight},
        {"0001", "9876", 1, Authorisation::BadCredentials},  // inactive
        {"0003", "", 1, Authorisation::BadCredentials},      // no password set
        {"9999", "9876", 1, Authorisation::BadCredentials},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(app::access::authorise(db(), c.code, c.password, c.accessCode), c.expected)
            << c.code << " / " << c.password << " / " << c.accessCode;
    // hasRight takes no password but still looks at the operator's state: 0001 has a row for code
    // 1 in OPERADORACESSO and is refused all the same.
    EXPECT_TRUE(app::access::hasRight(db(), "0002", 1));
    EXPECT_FALSE(app::access::hasRight(db(), "0001", 1)) << "inactive";
}

TEST_P(OperatorsTest, SettingAPasswordRefusesUnknownOperatorsAndShortPasswords) {
    EXPECT_THROW(app::access::setOperatorPassword(db(), "0077", "segredo"), app::access::OperatorError);
    EXPECT_THROW(app::access::setOperatorPassword(db(), "0002", "123"), app::access::OperatorError);
    // The refused call above was for this same operator, so the old password still working shows
    // that the stored hash was not replaced before the length was rejected.
    EXPECT_EQ(app::access::authorise(db(), "0002", "9876", 1), Authorisation::Granted)
        << "a refused change keeps the password";
}

TEST_P(OperatorsTest, AccessLogOnlyTakesNewRows) {
    app::access::AccessLogEntry entry;
    entry.cdFilial = "0001";
    entry.cdCaixa = "001";
    entry.operation = "ALT_REC";
    entry.cdOperador = "0001";
    entry.nmOperador = "Atendente";
    entry.number = 3;
    entry.text1 = "antes";
    entry.text2 = "depois";
    entry.nrVendaRest = "0000000010";
    app::access::appendAccessLog(db(), entry);
    app::access::appendAccessLog(db(), entry);
    // The entry names neither a result nor an access code; its row carries 'I' and a null
    // CDACESSO. The count is 2 because equal entries are appended again, not merged.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO WHERE CDOPERACAO = 'ALT_REC' AND IDRESULTADO = 'I'"
                    " AND DSTEXTO2 = 'depois' AND CDACESSO IS NULL"),
              2);
    // These statements bypass appendAccessLog and still fail, so the append-only rule also holds
    // for plain SQL. The count after them confirms that both rows survived.
    EXPECT_THROW(db().execute("UPDATE LOGACESSO SET DSTEXTO1 = 'outro'"), platform::db::EDatabaseError);
    EXPECT_THROW(db().execute("DELETE FROM LOGACESSO"), platform::db::EDatabaseError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO"), 2);
}

TEST_P(OperatorsTest, ToolSetsAPasswordReadFromStandardInput) {
    const std::string out = tempDir() + "/out.txt";
    // Starts the tool through the shell and feeds the input to its standard input. A pipe from
    // popen runs one way only, so both output streams go to a file instead. The result is 0 only
    // when the tool exits normally with code 0, and -1 when it could not be started.
    auto run = [&](const std::string& args, const std::string& input) {
        const std::string command = std::string("'") + DESKDB_EXE + "' operator-password '" +
                                    connectionString() + "' " + args + " > '" + out + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "w");
        if (!pipe) return -1;
        std::fputs(input.c_str(), pipe);
        // pclose waits for the tool to end, so the output file is complete and the password change
        // is done before the caller looks at either.
        return pclose(pipe);
    };
    // Reads the file afresh at each call. Every run truncates it, so the text belongs to the
    // latest run alone.
    auto output = [&] {
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(run("--operator 0001", "nova-senha\n"), 0) << output();
    EXPECT_EQ(output().find("nova-senha"), std::string::npos) << output();
    // NoRight is the sign of success here: 0001 has no access code in this test, and that answer
    // is reached only once the new password has been accepted.
    EXPECT_EQ(app::access::authorise(db(), "0001", "nova-senha", 1), Authorisation::NoRight);
    EXPECT_EQ(app::access::authorise(db(), "0001", "1234", 1), Authorisation::BadCredentials);

    EXPECT_NE(run("--operator 0077", "nova-senha\n"), 0);
    EXPECT_NE(output().find("O operador 0077 não existe."), std::string::npos) << output();
    // The input is a bare line end, which leaves an empty password after the line is read.
    EXPECT_NE(run("--operator 0001", "\n"), 0) << "an empty password";
    EXPECT_NE(run("", "x\n"), 0) << "no operator";
}

// One log: the view lists the access checks beside the LogControleAcess entries.
TEST_P(OperatorsTest, TheAccessLogViewListsAccessChecksAndLoggedOperations) {
    // 0002 holds access code 1, so the check is granted even with a null last argument. The check
    // writes its own log row, the first of the two counted below.
    const app::access::AccessGrant grant =
        app::access::checkAccess(db(), {"0001", "002"}, 1, "0002", nullptr);
    ASSERT_TRUE(grant.granted);
    app::payment::ControlLogEntry change{"0001", "002", "ALT_REC", "0001", "Atendente", 3,
                                         "Alterar recebimento delivery",
                                         "Alterar recebimento delivery do pedido: DLV_9",
                                         "0000000010", "0000000020", "DLV_9", 12, 13, 14};
    const int64_t logged = app::payment::appendControlLog(db(), change, "caixa02");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO"), 2);
    // The number returned by appendControlLog is the row's NRSEQLOG, so this query finds exactly
    // the entry just written and checks that its numeric values and host user arrived in their own
    // columns.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LOGACESSO WHERE IDRESULTADO = 'I' AND NRVALOR12 = 12"
                    " AND NRVALOR14 = 14 AND NMUSUARIOHOST = 'caixa02' AND NRSEQLOG = " +
                    std::to_string(logged)),
              1);

    app::payment::ControlLogDialog view(db());
    ASSERT_EQ(view.entries()->rowCount(), 2);
    // Columns 5, 6 and 12 show the operation, the operator's code with name, and the outcome of an
    // access check.
    auto row = [&view](int r) {
        std::vector<std::string> cells;
        for (int c : {5, 6, 12}) cells.push_back(view.entries()->item(r, c)->text().toStdString());
        return cells;
    };
    // The newest entry comes first: the change was logged after the check and is row 0. Its
    // outcome cell is empty although the table stores 'I', because only access checks have an
    // outcome to show.
    EXPECT_EQ(row(0), (std::vector<std::string>{"ALT_REC", "0001 Atendente", ""}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"VERIFICA_ACESSO", "0002 Gerente Demonstração",
                                                "Permitido"}));
}

// TEST_P bodies run only for the parameters an instantiation supplies, so a new suite in this file
// needs a line of its own here.
INSTANTIATE_DB_TEST_SUITE_P(OperatorsTest);

}  // namespace
}  // namespace access_test
