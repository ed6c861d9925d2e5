// Placeholder finding, the PostgreSQL spelling of a statement, and
// connection-string redaction, as plain text.
#include <gtest/gtest.h>

#include "platform/db/database.h"

using namespace platform::db;
using platform::DateTime;

namespace {

// The text the PostgreSQL driver sends, every parameter unset.
std::string dollars(const ParsedStatement& p) { return postgresStatement(p, {}).text; }

struct RewriteCase {
    const char* fault;  // what a naive scan gets wrong here
    std::string text;
    std::vector<std::string> names;
    std::string rewritten;
};

class PlaceholderRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(PlaceholderRewrite, FindsOnlyRealPlaceholders) {
    const RewriteCase& c = GetParam();
    ParsedStatement p = parseStatement(c.text);
    EXPECT_EQ(p.names, c.names);
    EXPECT_EQ(dollars(p), c.rewritten);
    EXPECT_EQ(p.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, PlaceholderRewrite,
    ::testing::Values(
        RewriteCase{"plain", "SELECT * FROM T WHERE A = :P_A", {"P_A"},
                    "SELECT * FROM T WHERE A = $1"},
        RewriteCase{"name used twice gets one number",
                    "WHERE A = :P_A OR B = :P_A AND C = :P_C", {"P_A", "P_C"},
                    "WHERE A = $1 OR B = $1 AND C = $2"},
        RewriteCase{"names differ only in case", "WHERE A = :P_A OR B = :p_a", {"P_A"},
                    "WHERE A = $1 OR B = $1"},
        RewriteCase{"cast after a placeholder", "SELECT :P_A::text, x::int, y::P_TYPE",
                    {"P_A"}, "SELECT $1::text, x::int, y::P_TYPE"},
        RewriteCase{"cast on a literal", "SELECT '2024-01-01 10:00:00'::timestamp", {},
                    "SELECT '2024-01-01 10:00:00'::timestamp"},
        RewriteCase{"colon in a literal with a doubled quote",
                    "WHERE A = 'it''s :P_X' AND B = :P_B", {"P_B"},
                    "WHERE A = 'it''s :P_X' AND B = $1"},
        RewriteCase{"backslash-escaped quote in an E string", R"(SELECT E'\':P_X', :P_A)",
                    {"P_A"}, R"(SELECT E'\':P_X', $1)"},
        RewriteCase{"colon in a quoted name", R"(SELECT "col:P_X", "a""b:P_Y" FROM T WHERE A = :P_A)",
                    {"P_A"}, R"(SELECT "col:P_X", "a""b:P_Y" FROM T WHERE A = $1)"},
        RewriteCase{"line comment", "SELECT 1 -- :P_X\nFROM T WHERE A = :P_A", {"P_A"},
                    "SELECT 1 -- :P_X\nFROM T WHERE A = $1"},
        RewriteCase{"nested block comment", "/* a /* :P_X */ :P_Y */ SELECT :P_A", {"P_A"},
                    "/* a /* :P_X */ :P_Y */ SELECT $1"},
        RewriteCase{"dollar-quoted body",
                    "CREATE FUNCTION f() AS $body$ x := :P_X; $body$; SELECT :P_A, $$:P_Z$$",
                    {"P_A"},
                    "CREATE FUNCTION f() AS $body$ x := :P_X; $body$; SELECT $1, $$:P_Z$$"},
        RewriteCase{"positional parameter is no dollar quote", "SELECT $1, :P_A", {"P_A"},
                    "SELECT $1, $1"},
        RewriteCase{"time and assignment are no placeholders", "SELECT '10:30', x := 1, a[1:2]",
                    {}, "SELECT '10:30', x := 1, a[1:2]"},
        RewriteCase{"placeholders next to punctuation and at the end",
                    "VALUES (:P_A,:P_B)||:P_C", {"P_A", "P_B", "P_C"}, "VALUES ($1,$2)||$3"},
        RewriteCase{"letters beyond ASCII in a literal",
                    "WHERE N = 'São :P_X João' AND A = :P_A", {"P_A"},
                    "WHERE N = 'São :P_X João' AND A = $1"},
        RewriteCase{"unterminated literal swallows the rest", "SELECT 'abc :P_X", {},
                    "SELECT 'abc :P_X"},
        RewriteCase{"null test of a name used elsewhere gets a twin",
                    "WHERE (:P_C IS NULL OR C = :P_C) AND :P_D IS NOT NULL", {"P_C", "P_D"},
                    "WHERE ($3 IS NULL OR C = $1) AND $2 IS NOT NULL"}),
    [](const ::testing::TestParamInfo<RewriteCase>& param) {
        std::string n;
        for (const char* p = param.param.fault; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(PlaceholderRewrite, ValuesTravelAsTextTypedByTheirKind) {
    ParsedStatement p = parseStatement(
        "SELECT :P_T, :P_I, :P_R, :P_D, :P_N WHERE :P_T IS NULL OR :P_ONLY IS NULL");
    const std::vector<Parameter> values = {
        Parameter::text("P_T", "9"), Parameter::integer("P_I", 42), Parameter::number("P_R", 0.29),
        Parameter::dateTime("P_D", DateTime::fromIso("2024-05-06 07:08:09")),
        Parameter::null("P_N")};
    using T = PostgresStatement;
    PostgresStatement pg = postgresStatement(p, values);
    EXPECT_EQ(pg.text, "SELECT $1, $2, $3, $4, $5 WHERE $7 IS NULL OR $6 IS NULL");
    const std::vector<std::optional<std::string>> texts = {
        "9", "42", "0.29", "2024-05-06 07:08:09", std::nullopt, std::nullopt, "9"};
    EXPECT_EQ(pg.values, texts);
    const std::vector<T::Type> types = {T::Unknown, T::Int8, T::Numeric, T::Timestamp,
                                        T::Unknown, T::Text,  T::Text};
    EXPECT_EQ(pg.types, types);

    // Procedure arguments: the server types them all; the null test still gets its twin.
    pg = postgresStatement(p, values, true);
    EXPECT_EQ(pg.text, "SELECT $1, $2, $3, $4, $5 WHERE $7 IS NULL OR $6 IS NULL");
    EXPECT_EQ(pg.types, (std::vector<T::Type>{T::Unknown, T::Unknown, T::Unknown, T::Unknown,
                                              T::Unknown, T::Text, T::Text}));
}

TEST(PlaceholderRewrite, UsesPointAtEveryOccurrence) {
    ParsedStatement p = parseStatement("A = :P_A, B = :P_B, C = :P_A");
    ASSERT_EQ(p.uses.size(), 3u);
    EXPECT_EQ(p.uses[0].nameIndex, 0u);
    EXPECT_EQ(p.uses[1].nameIndex, 1u);
    EXPECT_EQ(p.uses[2].nameIndex, 0u);
    EXPECT_EQ(p.text.substr(p.uses[2].offset, p.uses[2].length), ":P_A");
}

struct RedactCase {
    std::string in;
    std::string out;
};

TEST(RedactConnectionString, MasksEveryPasswordForm) {
    const RedactCase cases[] = {
        {"postgresql://user:secret@host/db", "postgresql://user:***@host/db"},
        {"postgres://user:se%40cr%2Ft@host:5432/db?sslmode=require",
         "postgres://user:***@host:5432/db?sslmode=require"},
        {"postgresql://user:p@ss/w@host/db", "postgresql://user:***@host/db"},
        {"postgresql://:secret@host", "postgresql://:***@host"},
        {"postgresql:///desk?host=/tmp/x&password=secret&user=u",
         "postgresql:///desk?host=/tmp/x&password=***&user=u"},
        {"postgresql:///desk?host=/tmp/x&PASSWORD=secret", "postgresql:///desk?host=/tmp/x&PASSWORD=***"},
        {"host=x password='a b\\' c' user=u", "host=x password=*** user=u"},
        {"host=x password = secret user=u", "host=x password = *** user=u"},
        {"postgres://u@host/db?host=/tmp", "postgres://u@host/db?host=/tmp"},
        {"Provider=X;Password=secret;Data Source=y", "Provider=X;Password=***;Data Source=y"},
        {"sqlite:/tmp/x.db", "sqlite:/tmp/x.db"},
        // Any scheme, the engines we do not speak included.
        {"mysql://user:secret@host/db", "mysql://user:***@host/db"},
        {"mssql://sa:p@ss/w@host:1433/db?x=1", "mssql://sa:***@host:1433/db?x=1"},
        {"Data Source=h:1521;Password=p@ss;User ID=u", "Data Source=h:1521;Password=***;User ID=u"},
        {"Driver=x;UID=u;PWD=secret", "Driver=x;UID=u;PWD=***"},
        {"Driver=x;appwd=1", "Driver=x;appwd=1"},
        // Malformed URLs.
        {"oracle://scott:tiger@", "oracle://scott:***@"},
        {"postgresql://user:secret", "postgresql://user:***"},
        {"postgresql://user:secret/db", "postgresql://user:***/db"},
        {"postgresql:/user:secret@host/db", "postgresql:/user:***@host/db"},
        {"mysql:user:secret@host", "mysql:***@host"},
        {"user:secret@host/db", "user:***@host/db"},
        {"://user:secret@host", "://user:***@host"},
        // No password: hosts, ports and file names stay readable.
        {"postgresql://host:5432/db", "postgresql://host:5432/db"},
        {"postgresql://[::1]:5432/db", "postgresql://[::1]:5432/db"},
        {"mysql://user@host/db", "mysql://user@host/db"},
        {"sqlite:/tmp/a@b:c.db", "sqlite:/tmp/a@b:c.db"},
        {"", ""},
    };
    for (const RedactCase& c : cases) EXPECT_EQ(redactConnectionString(c.in), c.out) << c.in;
}

TEST(RedactConnectionString, AnEngineWeDoNotSpeakIsReportedWithoutItsPassword) {
    for (const char* cs : {"mysql://user:secret@host/db", "mysql:/user:secret@host/db",
                           "Provider=X;Password=secret;Data Source=y"}) {
        Connection c;
        c.connectionString = cs;
        try {
            c.open();
            ADD_FAILURE() << "opened " << cs;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
        }
    }
}

TEST(EngineOf, ReadsTheScheme) {
    EXPECT_EQ(engineOf("sqlite:/tmp/a.db"), Engine::SQLite);
    EXPECT_EQ(engineOf("postgresql://h/db"), Engine::PostgreSQL);
    EXPECT_EQ(engineOf("postgres:///db?host=/tmp"), Engine::PostgreSQL);
    EXPECT_EQ(engineOf("Provider=MSDAORA.1;Data Source=x"), Engine::None);
    EXPECT_STREQ(engineName(Engine::SQLite), "SQLITE");
    EXPECT_STREQ(engineName(Engine::PostgreSQL), "POSTGRESQL");
}

TEST(Parameters, KeepValuesOfKeptNamesAndFailOnUnknownNames) {
    Parameters ps;
    ps.setNames({"P_A", "P_B"});
    ps.paramByName("p_a").setAsInteger(5);
    ps.setNames({"P_B", "P_A", "P_C"});
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(ps.list()[1].name, "P_A");
    EXPECT_EQ(ps.list()[1].value.asInteger(), 5);
    EXPECT_EQ(ps.list()[1].kind, BindKind::Number);
    EXPECT_TRUE(ps.list()[2].value.isUnassigned());
    ps.clearValues();
    EXPECT_TRUE(ps.paramByName("P_A").value.isUnassigned());
    EXPECT_EQ(ps.paramByName("P_A").kind, BindKind::Text);
    try {
        ps.paramByName("P_NOPE");
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("P_NOPE"), std::string::npos);
    }
}

}  // namespace
