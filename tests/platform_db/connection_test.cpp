// The database client on every engine: binding, transactions, hooks, types,
// errors and procedures.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "support/db_test.h"

using namespace platform;
using namespace platform::db;

namespace {

// The kind defaults to text, so P("P_X", 1.5) is bound as the text 1.5; a test that wants a number
// or date-time typed as such has to pass the kind itself.
Parameter P(std::string name, Variant v, BindKind kind = BindKind::Text) {
    return Parameter{std::move(name), std::move(v), kind};
}

// The table name is joined into the SQL as it stands, because a parameter can stand only for a
// value. The count is what the given connection sees, so a second connection shows whether a row
// has been committed.
int64_t rowCount(Connection& c, const std::string& table) {
    return c.query("SELECT COUNT(*) AS N FROM " + table).rows.at(0).at(0).asInteger();
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which the
// bytes of accented letters can be where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Gives the message of the EDatabaseError that f throws; an exception of another type passes
// through and fails the test. When nothing is thrown, the text returned makes a search for an
// expected phrase fail. A check that a phrase is absent would pass on it, so such checks stand
// beside one for a phrase that must be there.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}

// Adds nothing to the shared fixture; the separate name gives these tests a suite of their own,
// instantiated at the end.
class DbClient : public test_support::DbTest {};

TEST_P(DbClient, RepeatedNameGetsOneValueAndUnsetParametersAreNull) {
    db().execute("CREATE TABLE T (A VARCHAR(10), B VARCHAR(10), C INTEGER)");
    Command ins(&db());
    ins.setCommandText("INSERT INTO T (A, B, C) VALUES (:P_A, :P_A, :P_C)");
    // The text has three placeholders but two names: P_A counts once and its value goes to both
    // places.
    ASSERT_EQ(ins.parameters().size(), 2u);
    ins.paramByName("P_A").setAsString("x");
    ins.paramByName("P_C").setAsInteger(7);
    EXPECT_EQ(ins.execute(), 1);
    // What the caller does not set at an execution goes in as null, also when
    // an earlier execution of the same command set it.
    ins.paramByName("P_A").setAsString("y");
    EXPECT_EQ(ins.execute(), 1);

    Query q(&db());
    q.setSQL("SELECT A, B, C FROM T WHERE A = :P_A OR B = :P_A ORDER BY A");
    q.paramByName("P_A").setAsString("y");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("B").asString(), "y");
    EXPECT_TRUE(q.fieldByName("C").isNull());

    // The rows are ('x', 'x', 7) and ('y', 'y', null). Both have A = B, which shows that the
    // single value of P_A reached both columns.
    EXPECT_EQ(db().query("SELECT A FROM T WHERE A = B").rows.size(), 2u);

    // The optional-filter idiom: the null test comes first and gives no type on its own.
    const std::string optional = "SELECT A FROM T WHERE :P_C IS NULL OR C = :P_C";
    // No value is passed for P_C, so it is null, the first test is true and both rows come back.
    // With 7, as a number or as text, only the x row passes, because comparing the null C of the y
    // row is not true.
    EXPECT_EQ(db().query(optional).rows.size(), 2u);
    EXPECT_EQ(db().query(optional, {P("P_C", 7, BindKind::Number)}).rows.size(), 1u);
    EXPECT_EQ(db().query(optional, {P("P_C", "7")}).rows.size(), 1u);
    // Here the null test is the parameter's only use, so no comparison with a column can supply
    // its type; the statement must still run.
    ResultSet tested = db().query("SELECT CASE WHEN :P_X IS NOT NULL THEN 1 ELSE 0 END AS N",
                                  {P("P_X", "a")});
    EXPECT_EQ(tested.rows.at(0).at(0).asInteger(), 1);

    // Colons inside literals, quoted names and comments are text, not parameters.
    Query lit(&db());
    // The line break ends the SQL comment, so the :P_A after it is live again. Only P_A is left as
    // a parameter: P_X sits in a literal and P_Y in the comment.
    lit.setSQL("SELECT 'a:P_X' AS L, :P_A AS \"V\" -- :P_Y\n FROM T WHERE A = :P_A");
    EXPECT_EQ(lit.parameters().size(), 1u);
    lit.paramByName("P_A").setAsString("x");
    lit.open();
    ASSERT_EQ(lit.recordCount(), 1);
    EXPECT_EQ(lit.fieldByName("L").asString(), "a:P_X");
    EXPECT_EQ(lit.fieldByName("V").asString(), "x");
    if (isPostgreSQL()) {
        // The double colon is PostgreSQL's cast and must not be read as the start of a parameter
        // called integer. The text 41 is cast and 1 added, giving 42.
        ResultSet cast = db().query("SELECT :P_N::integer + 1 AS N", {P("P_N", "41")});
        EXPECT_EQ(cast.rows.at(0).at(0).asInteger(), 42);
    }
    EXPECT_EQ(db().query("SELECT A FROM T WHERE C IS NULL AND A = :P_A", {P("P_A", "y")}).rows.size(), 1u);
}

TEST_P(DbClient, NullAndDateTimeBinding) {
    db().execute("CREATE TABLE D (N INTEGER, T TIMESTAMP, DT DATE, S VARCHAR(20))");
    // The milliseconds are there to show that the fraction of a second survives the round trip.
    DateTime withMs = DateTime::fromDateTime(2024, 2, 29, 23, 59, 58, 123);
    DateTime day = DateTime::fromDate(2024, 3, 1);
    Command ins(&db());
    ins.setCommandText("INSERT INTO D (N, T, DT, S) VALUES (:P_N, :P_T, :P_DT, :P_S)");
    ins.paramByName("P_N").setAsInteger(1);
    ins.paramByName("P_T").setAsDateTime(withMs);
    ins.paramByName("P_DT").setAsDateTime(day);
    ins.paramByName("P_S").setNull();
    ins.execute();
    ins.paramByName("P_N").setAsInteger(2);
    ins.paramByName("P_T").setNull();
    // Three ways of giving no value, setNull, Variant::null() and an empty Variant, must all store
    // null; the loop at the end of the row checks reads them back.
    ins.paramByName("P_DT").setValue(Variant::null());
    ins.paramByName("P_S").setValue(Variant());
    ins.execute();

    Query q(&db());
    // Row 1 passes by the comparison, being later than midnight of the same day, and row 2 by the
    // null test. Ordering by N makes row 1 the current one after opening.
    q.setSQL("SELECT N, T, DT, S FROM D WHERE T IS NULL OR T >= :P_FROM ORDER BY N");
    q.paramByName("P_FROM").setAsDateTime(DateTime::fromDate(2024, 2, 29));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("T").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("DT").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("T").asDateTime(), withMs);
    EXPECT_EQ(q.fieldByName("DT").asDateTime(), day);
    EXPECT_TRUE(q.fieldByName("S").isNull());
    q.next();
    for (const char* f : {"T", "DT", "S"}) EXPECT_TRUE(q.fieldByName(f).isNull()) << f;

    // Stored as ISO text on SQLite, so that date-times compare and sort as text.
    EXPECT_EQ(db().query("SELECT CAST(T AS VARCHAR(30)) AS S FROM D WHERE N = 1").rows.at(0).at(0),
              Variant("2024-02-29 23:59:58.123"));

    // A date-time later than every row finds nothing: compared as a date-time, not as text.
    ResultSet none = db().query("SELECT N FROM D WHERE T > :P_T",
                                {P("P_T", DateTime::fromDate(2024, 3, 1), BindKind::DateTime)});
    EXPECT_TRUE(none.rows.empty());
}

TEST_P(DbClient, NumbersBoundAsNumbersAndTextsAsTexts) {
    db().execute("CREATE TABLE N (V INTEGER, M NUMERIC(15,2), S VARCHAR(10))");
    db().execute("INSERT INTO N (V, M, S) VALUES (:P_V, :P_M, :P_S)",
                 {P("P_V", 10, BindKind::Number), P("P_M", 0.29, BindKind::Number), P("P_S", "007")});
    ResultSet r = db().query("SELECT V, M, S FROM N");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].asInteger(), 10);
    // The column is an exact decimal, while 0.29 has no exact binary form, so the values are
    // compared within the few units of rounding that EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(r.rows[0][1].asFloat(), 0.29);
    EXPECT_EQ(r.rows[0][2].asString(), "007");  // a text stays a text, leading zeros and all

    // One parameter selected on its own: no column lends it a type, so the type of the result
    // field must follow from the kind it was bound with.
    struct Case {
        Parameter p;
        FieldType type;
        Variant expected;
    };
    const Case cases[] = {
        {P("P_X", "007"), FieldType::String, Variant("007")},
        {P("P_X", int64_t{7}, BindKind::Number), FieldType::Integer, Variant(int64_t{7})},
        {P("P_X", 2.5, BindKind::Number), FieldType::Float, Variant(2.5)},
        {P("P_X", 1.5), FieldType::String, Variant("1.5")},  // bound as text: decimal point
    };
    for (const Case& c : cases) {
        ResultSet x = db().query("SELECT :P_X AS X", {c.p});
        ASSERT_EQ(x.rows.size(), 1u);
        EXPECT_EQ(x.fields[0].type, c.type) << c.p.value.describe();
        EXPECT_EQ(x.rows[0][0], c.expected) << c.p.value.describe();
    }
    // Texts holding numbers compare with number columns as numbers on both engines.
    EXPECT_EQ(db().query("SELECT V FROM N WHERE V > :P_V", {P("P_V", "9")}).rows.size(), 1u);
    // V holds 10. Compared as texts, '10' sorts before '9' and the row would be missed, so finding
    // it shows a comparison of numbers, whichever way the 9 was bound.
    EXPECT_EQ(db().query("SELECT V FROM N WHERE V > :P_V", {P("P_V", 9, BindKind::Number)}).rows.size(), 1u);
}

TEST_P(DbClient, CommitRollbackAndTheInTransactionTest) {
    db().execute("CREATE TABLE T (A INTEGER)");
    EXPECT_FALSE(db().inTransaction());
    db().beginTrans();
    EXPECT_TRUE(db().inTransaction());
    db().execute("INSERT INTO T (A) VALUES (1)");
    // The refused second begin must leave the first transaction open, or the rollback that follows
    // would throw.
    EXPECT_THROW(db().beginTrans(), EDatabaseError);
    db().rollbackTrans();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowCount(db(), "T"), 0);

    db().beginTrans();
    db().execute("INSERT INTO T (A) VALUES (2)");
    auto other = connect();
    // The second connection counts 0 here and 1 after the commit, so the change in its count comes
    // from the commit alone.
    EXPECT_EQ(rowCount(*other, "T"), 0);  // not visible before the commit
    db().commitTrans();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowCount(*other, "T"), 1);

    // With no transaction open, commit and rollback both throw instead of passing quietly, so a
    // caller learns that its work was not covered by one.
    EXPECT_THROW(db().commitTrans(), EDatabaseError);
    EXPECT_THROW(db().rollbackTrans(), EDatabaseError);

    // Closing with a transaction open rolls it back.
    db().beginTrans();
    db().execute("INSERT INTO T (A) VALUES (3)");
    db().close();
    EXPECT_FALSE(db().inTransaction());
    // Counted through the other connection, which sees committed rows only: the row with 2 is
    // there, the row with 3 is not.
    EXPECT_EQ(rowCount(*other, "T"), 1);
}

TEST_P(DbClient, TheTransactionGuardRollsBackWhatItBeganUnlessCommitted) {
    db().execute("CREATE TABLE T (A INTEGER)");
    try {
        Transaction tx(db());
        db().execute("INSERT INTO T (A) VALUES (1)");
        // The guard is destroyed while the exception leaves the block, before the handler is
        // entered, so the rollback is already done when the checks below run.
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowCount(db(), "T"), 0);

    {
        Transaction tx(db());
        db().execute("INSERT INTO T (A) VALUES (2)");
        tx.commit();
        // If this rollback threw, or undid the committed row, the count of 1 below would not be
        // reached.
        tx.rollback();  // nothing left to undo
    }
    EXPECT_EQ(rowCount(db(), "T"), 1);

    // A guard that cannot begin leaves the caller's transaction alone.
    db().beginTrans();
    db().execute("INSERT INTO T (A) VALUES (3)");
    // The constructor throws, so no guard object exists and no destructor runs that could roll
    // back. The row with 3 therefore stays in the caller's transaction and the commit brings the
    // count to 2.
    EXPECT_THROW(Transaction nested(db()), EDatabaseError);
    EXPECT_TRUE(db().inTransaction());
    db().commitTrans();
    EXPECT_EQ(rowCount(db(), "T"), 2);

    // The connection closed under the guard: its rollback throws nothing.
    {
        // Closing rolls back the row with 4, and the guard is destroyed afterwards with no
        // transaction left. An exception from its destructor would end the program, hence the need
        // for silence there.
        Transaction tx(db());
        db().execute("INSERT INTO T (A) VALUES (4)");
        db().close();
    }
    db().open();
    EXPECT_EQ(rowCount(db(), "T"), 2);
}

TEST_P(DbClient, CommitAfterAFailedStatementIsNotReportedAsSuccess) {
    if (!isPostgreSQL()) GTEST_SKIP() << "SQLite keeps a transaction usable after a failed statement";
    db().execute("CREATE TABLE T (A INTEGER PRIMARY KEY)");
    db().beginTrans();
    db().execute("INSERT INTO T (A) VALUES (1)");
    EXPECT_THROW(db().execute("INSERT INTO T (A) VALUES (1)"), EDatabaseError);
    // PostgreSQL answers COMMIT in a failed transaction with a rollback and no error, so the
    // client itself has to notice and throw. The first insert is lost as well, which is why the
    // count is 0.
    std::string err = errorOf([&] { db().commitTrans(); });
    EXPECT_NE(err.find("rolled back"), std::string::npos) << err;
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(rowCount(db(), "T"), 0);
}

TEST_P(DbClient, SessionIsPreparedAtConnect) {
    // These are settings of the session that the client must put in place at connect. SQLite
    // leaves foreign keys unenforced by default, and the busy timeout is in milliseconds, so 15000
    // is 15 seconds. On the server, the date style fixes the form in which dates arrive as text.
    struct Setting {
        const char* query;
        Variant expected;
    };
    const std::vector<Setting> settings =
        isSQLite() ? std::vector<Setting>{{"PRAGMA journal_mode", Variant("wal")},
                                          {"PRAGMA foreign_keys", Variant(1)},
                                          {"PRAGMA busy_timeout", Variant(15000)}}
                   : std::vector<Setting>{{"SHOW DateStyle", Variant("ISO, YMD")},
                                          {"SHOW client_encoding", Variant("UTF8")}};
    for (const Setting& st : settings) {
        ResultSet r = db().query(st.query);
        ASSERT_EQ(r.rows.size(), 1u) << st.query;
        EXPECT_EQ(r.rows[0][0], st.expected) << st.query << ": " << r.rows[0][0].describe();
    }
}

TEST_P(DbClient, HooksRunAtEveryConnect) {
    Connection c;
    int before = 0, after = 0;
    // The connection string is set only here, so open() has to run this hook before it reads the
    // string.
    c.beforeConnect = [&](Connection& self) {
        ++before;
        self.connectionString = connectionString();
    };
    // This hook must run with the link already up, since it queries through the same connection.
    c.afterConnect = [&](Connection& self) {
        ++after;
        EXPECT_TRUE(self.connected());
        self.query("SELECT 1 AS X");
    };
    c.open();
    EXPECT_EQ(c.engine(), engine());
    c.open();  // already connected: nothing runs
    // Closing forgets the engine, and connecting again runs both hooks again: one open() and one
    // setConnected(true) that really connect make 2 for each counter, with the repeated open()
    // adding nothing.
    c.setConnected(false);
    EXPECT_EQ(c.engine(), Engine::None);
    c.setConnected(true);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);

    // A session that cannot be prepared is not left open.
    c.close();
    // The link itself comes up and only the hook fails. open() must then pass the error on and
    // close the link, so that no caller works on a half-prepared session.
    c.afterConnect = [](Connection& self) { self.execute("SELECT * FROM NO_SUCH_TABLE"); };
    EXPECT_THROW(c.open(), EDatabaseError);
    EXPECT_FALSE(c.connected());
}

TEST_P(DbClient, FieldTypesAndSizes) {
    db().execute(
        "CREATE TABLE F (S VARCHAR(30), C CHAR(3), I INTEGER, B BIGINT, R NUMERIC(15,2), "
        "D DOUBLE PRECISION, L BOOLEAN, T TIMESTAMP, DT DATE, X TEXT, H TIME)");
    db().execute(
        "INSERT INTO F VALUES ('São João', 'abc', 1, 9000000000, 12.34, 0.5, TRUE, "
        "'2024-05-06 07:08:09', '2024-05-06', 'long', '07:08:09')");
    // What each column must report. The size is the declared length of VARCHAR(30) and CHAR(3),
    // and 0 for the rest, TEXT included. B holds 9000000000, beyond the 32-bit limit of
    // 2147483647, so it also checks that integers are read in 64 bits. A TIME comes back as a
    // string.
    struct Expect {
        const char* name;
        FieldType type;
        int size;
        Variant value;
    };
    const Expect expected[] = {
        {"S", FieldType::String, 30, Variant("São João")},
        {"C", FieldType::String, 3, Variant("abc")},
        {"I", FieldType::Integer, 0, Variant(1)},
        {"B", FieldType::Integer, 0, Variant(int64_t{9000000000})},
        {"R", FieldType::Float, 0, Variant(12.34)},
        {"D", FieldType::Float, 0, Variant(0.5)},
        {"L", FieldType::Boolean, 0, Variant(true)},
        {"T", FieldType::DateTime, 0, Variant(DateTime::fromDateTime(2024, 5, 6, 7, 8, 9))},
        {"DT", FieldType::DateTime, 0, Variant(DateTime::fromDate(2024, 5, 6))},
        {"X", FieldType::String, 0, Variant("long")},
        {"H", FieldType::String, 0, Variant("07:08:09")},
        // Expressions: typed by what they hold.
        {"N", FieldType::Integer, 0, Variant(1)},
        {"E", FieldType::String, 0, Variant("e")},
    };
    Query q(&db());
    // PostgreSQL requires plain columns beside COUNT(*) to be grouped, hence the long GROUP BY.
    // With one row in the table there is one group, and N is 1.
    q.setSQL("SELECT S, C, I, B, R, D, L, T, DT, X, H, COUNT(*) AS N, 'e' AS E FROM F "
             "GROUP BY S, C, I, B, R, D, L, T, DT, X, H");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    for (const Expect& e : expected) {
        Field& f = q.fieldByName(e.name);
        EXPECT_EQ(f.fieldName(), e.name);  // upper case on both engines
        EXPECT_EQ(f.dataType(), e.type) << e.name;
        EXPECT_EQ(f.size(), e.size) << e.name;
        EXPECT_EQ(f.value(), e.value) << e.name << ": " << f.value().describe();
    }
    DataPacket p = q.packet();
    EXPECT_EQ(p.rowCount(), 1u);
    // The number of fields must equal the number of entries above, 13 each, so a column added to
    // the SELECT needs its entry too.
    EXPECT_EQ(p.fieldCount(), std::size(expected));
}

TEST_P(DbClient, QueryKeepsDeclaredLabelsAndReopensWithNewParameters) {
    db().execute("CREATE TABLE T (A INTEGER, B VARCHAR(5))");
    db().execute("INSERT INTO T VALUES (1, 'x'); INSERT INTO T VALUES (2, 'y')");
    Query q(&db());
    // Only B is declared before opening. Its label and hidden state must survive the result of
    // each open, while A, undeclared, is added from the result.
    q.addFieldDef("B", FieldType::String, 5, "Letra", false);
    q.setSQL("SELECT A, B FROM T WHERE A >= :P_A ORDER BY A");
    q.paramByName("P_A").setAsInteger(1);
    int opened = 0;
    q.afterOpen = [&](ClientDataSet&) { ++opened; };
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("B").displayLabel(), "Letra");
    EXPECT_FALSE(q.fieldByName("B").visible());
    EXPECT_EQ(q.fieldByName("A").asInteger(), 1);  // first row current
    q.close();
    EXPECT_FALSE(q.active());
    // Between close and open only the value changes: with 2, the row (1, 'x') drops out and one
    // row is left. The SQL text stays set.
    q.paramByName("P_A").setAsInteger(2);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("B").displayLabel(), "Letra");
    EXPECT_EQ(opened, 2);
}

TEST_P(DbClient, RowsAffectedAndScripts) {
    // Statements that create tables touch no rows, so the script reports 0; the closing semicolon
    // must not count as an empty statement that fails.
    EXPECT_EQ(db().execute("CREATE TABLE A (N INTEGER); CREATE TABLE B (N INTEGER);"), 0);
    EXPECT_EQ(db().execute("INSERT INTO A VALUES (1); INSERT INTO A VALUES (2); INSERT INTO A VALUES (3)"),
              isSQLite() ? 3 : 1);  // the server reports the last statement of a script
    Command upd(&db());
    // The rows hold 1, 2 and 3. From 2 upwards two rows match and become 12 and 13, so the second
    // run, from 100 upwards, matches none: 0 is a plain result, not an error.
    upd.setCommandText("UPDATE A SET N = N + 10 WHERE N >= :P_N");
    upd.paramByName("P_N").setAsInteger(2);
    EXPECT_EQ(upd.execute(), 2);
    upd.paramByName("P_N").setAsInteger(100);
    EXPECT_EQ(upd.execute(), 0);
    EXPECT_EQ(db().execute("DELETE FROM A"), 3);
}

TEST_P(DbClient, ErrorsSayWhatFailed) {
    // The line break matters: the message shows the first line of the statement followed by dots,
    // as checked below, and leaves out the WHERE line.
    std::string err = errorOf([&] { db().query("SELECT * FROM NO_SUCH_TABLE\nWHERE 1 = 1"); });
    EXPECT_NE(err.find("Query failed"), std::string::npos) << err;
    EXPECT_NE(err.find(engineName(engine())), std::string::npos) << err;
    EXPECT_NE(err.find("SELECT * FROM NO_SUCH_TABLE ..."), std::string::npos) << err;
    EXPECT_NE(err.find(isSQLite() ? "no such table" : "does not exist"), std::string::npos) << err;

    db().execute("CREATE TABLE K (A INTEGER PRIMARY KEY)");
    db().execute("INSERT INTO K VALUES (1)");
    try {
        db().execute("INSERT INTO K VALUES (1)");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // SQLite has no SQLSTATE of its own, so the client has to supply the standard code,
        // letting callers test for a duplicate key in one way.
        EXPECT_EQ(e.sqlState(), "23505") << e.what();  // unique violation on both engines
        // This is SQLite's extended result code: the plain constraint code 19 plus 6 * 256 gives
        // 1555. The plain code alone would not tell a primary key from other constraints.
        EXPECT_EQ(e.nativeCode(), isSQLite() ? 1555 : 0) << e.what();  // SQLITE_CONSTRAINT_PRIMARYKEY
    }

    Connection bad;
    // Each engine gets a place that cannot be opened: SQLite a file in a folder that does not
    // exist, libpq a directory as its host, which it takes as the place of a Unix socket, with no
    // server listening there.
    bad.connectionString = isSQLite() ? "sqlite:" + tempDir() + "/no/such/folder/x.db"
                                      : std::string("postgresql:///desk_no_such_db?host=") + tempDir();
    err = errorOf([&] { bad.open(); });
    EXPECT_NE(err.find("cannot connect"), std::string::npos) << err;
    EXPECT_FALSE(bad.connected());

    // A password written in a failing statement is masked in the statement shown.
    err = errorOf([&] { db().execute("ALTER ROLE desk_no_such_role PASSWORD 'S3cret-in-sql'"); });
    // The statement fails on both engines, as a syntax error on SQLite and for the missing role on
    // PostgreSQL, so both reach the code that shows the statement.
    EXPECT_NE(err.find("ALTER ROLE desk_no_such_role PASSWORD '***'"), std::string::npos) << err;
    EXPECT_EQ(err.find("S3cret-in-sql"), std::string::npos) << err;

    // A string that matches no engine is refused, and the message must not repeat it, as it may
    // carry a password.
    bad.connectionString = "Provider=MSDAORA.1;Password=secret";
    err = errorOf([&] { bad.open(); });
    EXPECT_NE(err.find("no known database engine"), std::string::npos) << err;
    EXPECT_EQ(err.find("secret"), std::string::npos) << err;
}

// libpq helpers for the password case: a URI with the password in its user
// part, and one with a password= parameter.
std::string withUserInfo(const std::string& url, const std::string& user, const std::string& pw) {
    size_t s = url.find("://") + 3;
    return url.substr(0, s) + user + ":" + pw + "@" + url.substr(s) +
           (url.find('?') == std::string::npos ? "?" : "&") + "user=" + user;
}

TEST_P(DbClient, WrongPasswordErrorNeverShowsThePassword) {
    if (!isPostgreSQL()) GTEST_SKIP() << "SQLite has no passwords";
    // Roles belong to the whole server and not to a schema, so the name is built from this test's
    // schema name, and the role has to be dropped by hand at the end. The checks in the loop are
    // EXPECTs, which let the test go on to that drop.
    std::string role = "desk_pw_" + schemaName().substr(2);
    db().execute("CREATE ROLE " + role + " LOGIN PASSWORD 'Right-Pass-42'");
    const std::string wrong = "Wr0ng-S3cret-pw";
    std::string url = test_support::postgresTestUrl();
    const std::string urls[] = {
        withUserInfo(url, role, wrong),
        url + (url.find('?') == std::string::npos ? "?" : "&") + "user=" + role + "&password=" + wrong,
    };
    for (const std::string& u : urls) {
        Connection c;
        c.connectionString = u;
        std::string err = errorOf([&] { c.open(); });
        // The failure must be about the password: any other error would make the check that the
        // password is absent prove little.
        EXPECT_NE(err.find("password authentication failed"), std::string::npos)
            << err << "\n(the test server must ask roles other than postgres for a password; "
                      "scripts/pg-test-server.sh sets that up)";
        EXPECT_EQ(err.find(wrong), std::string::npos) << err;
        EXPECT_NE(err.find("***"), std::string::npos) << err;
    }
    db().execute("DROP ROLE " + role);
}

TEST_P(DbClient, StoredProcedureWithNamedArguments) {
    db().execute("CREATE TABLE PROC_ROWS (A VARCHAR(10), N NUMERIC(15,2), D TIMESTAMP)");
    if (isPostgreSQL()) {
        db().execute(
            "CREATE PROCEDURE TEST_ADD_ROW(P_A VARCHAR, P_N NUMERIC, P_D TIMESTAMP) "
            "LANGUAGE SQL AS $$ INSERT INTO PROC_ROWS (A, N, D) VALUES (P_A, P_N, P_D) $$");
    } else {
        // SQLite has no stored procedures, so a function registered under the name takes the place
        // of one. It hands its arguments on to a statement that binds them by name, so their order
        // does not matter here either.
        Connection::registerProcedure(
            Engine::SQLite, "TEST_ADD_ROW", [](Connection& c, const std::vector<Parameter>& args) {
                c.execute("INSERT INTO PROC_ROWS (A, N, D) VALUES (:P_A, :P_N, :P_D)", args);
            });
    }
    StoredProc sp(&db());
    sp.procedureName = "TEST_ADD_ROW";
    sp.parameters().setNames({"P_D", "P_A", "P_N"});  // not the declared order: named
    sp.paramByName("P_A").setAsString("um");
    sp.paramByName("P_N").setAsFloat(1.25);
    sp.paramByName("P_D").setAsDateTime(DateTime::fromDateTime(2024, 1, 2, 3, 4, 5));
    sp.execProc();
    // Clears the values but keeps the names, so P_A can still be found. P_N and P_D are left unset
    // for the second call and arrive as null.
    sp.parameters().clearValues();
    sp.paramByName("P_A").setAsString("dois");
    sp.execProc();

    // Descending order puts "um" before "dois", so row 0 is the first call and row 1 the second.
    ResultSet r = db().query("SELECT A, N, D FROM PROC_ROWS ORDER BY A DESC");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].asString(), "um");
    EXPECT_DOUBLE_EQ(r.rows[0][1].asFloat(), 1.25);
    EXPECT_EQ(r.rows[0][2].asDateTime(), DateTime::fromDateTime(2024, 1, 2, 3, 4, 5));
    EXPECT_TRUE(r.rows[1][1].isNull());

    sp.procedureName = "NO_SUCH_PROC";
    std::string err = errorOf([&] { sp.execProc(); });
    // PostgreSQL folds unquoted names to lower case and may report them so; upper-casing the
    // message lets one check serve both engines.
    EXPECT_NE(upper(err).find("NO_SUCH_PROC"), std::string::npos) << err;
    // A procedure name cannot be bound as a value, so execProc must refuse text that is not a
    // plain name. The count after it shows that the table and its two rows are still there.
    sp.procedureName = "X; DROP TABLE PROC_ROWS";
    EXPECT_THROW(sp.execProc(), EDatabaseError);
    EXPECT_EQ(rowCount(db(), "PROC_ROWS"), 2);
}

TEST_P(DbClient, TwoConnectionsWriteAtOnceWithoutBusyFailures) {
    if (!isSQLite()) GTEST_SKIP() << "the server's own locking is not ours to test";
    db().execute("CREATE TABLE SEQ (N INTEGER PRIMARY KEY)");
    std::mutex m;
    std::vector<std::string> errors;
    // Each thread opens a connection of its own. Exceptions are caught inside, because one leaving
    // a thread's function would end the program, and the shared list is filled under the mutex.
    auto worker = [&] {
        try {
            auto c = connect();
            for (int i = 0; i < 200; ++i) {
                // Read then write in one transaction: the second till must wait, not fail.
                c->beginTrans();
                // The next number is correct only if no other writer comes between this read and
                // the insert. If the write lock were taken only at the insert, both threads could
                // read the same maximum, and one would fail.
                int64_t next = c->query("SELECT COALESCE(MAX(N), 0) + 1 AS N FROM SEQ").rows[0][0].asInteger();
                c->execute("INSERT INTO SEQ (N) VALUES (:P_N)", {P("P_N", next, BindKind::Number)});
                c->commitTrans();
            }
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(m);
            errors.push_back(e.what());
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    // The message is evaluated only when the check fails, that is, when the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Two threads of 200 inserts each: 400 rows mean that no number was lost or taken twice.
    EXPECT_EQ(rowCount(db(), "SEQ"), 400);
}

INSTANTIATE_DB_TEST_SUITE_P(DbClient);

}  // namespace
