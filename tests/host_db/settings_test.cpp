// Connection settings: environment variable, settings file, embedded default;
// a password kept in the settings never shows in any text.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "host/conexao.h"

namespace fs = std::filesystem;
using platform::db::Connection;
using platform::db::EDatabaseError;

namespace {

// Checks where the connection string and the call timeout come from, and that a password stays out
// of error texts and the redacted form. Each test starts with the relevant environment variables
// unset and a temporary home folder, then writes settings files or sets variables and asks the
// host functions for the result. The search goes from DESK_DB_URL to the settings file, which
// DESK_SETTINGS can replace, and ends at an SQLite file in the data folder. This password is
// looked for in the texts that must not hold it.
constexpr const char* kSecret = "Xy9-s3gr3d0";

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"DESK_DB_URL", "DESK_SETTINGS", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME",
                              "DESK_DB_TIMEOUT"}) {
            const char* old = std::getenv(v);
            // An unset variable is kept apart from an empty one, so that TearDown can unset it
            // again rather than set it to nothing.
            saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
            ::unsetenv(v);
        }
        // The process id keeps test processes running at the same time out of each other's folder;
        // a leftover with the same id is removed first.
        dir_ = fs::temp_directory_path() / ("desk-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "home");
        ::setenv("HOME", (dir_ / "home").c_str(), 1);
    }
    void TearDown() override {
        for (auto& [k, v] : saved_) {
            if (v) ::setenv(k.c_str(), v->c_str(), 1);
            else ::unsetenv(k.c_str());
        }
        fs::remove_all(dir_);
    }
    fs::path write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed before the path is
        // returned.
        std::ofstream(file) << text;
        return file;
    }
    fs::path dir_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Gives the text of the exception f throws. "(no error)" lacks the password too, so a check that
// the password is absent proves something only beside a check that an expected text is present.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(Settings, DefaultIsTheEmbeddedDatabaseInTheDataFolder) {
    fs::path expected = dir_ / "home/.local/share/delivery-desk/desk.db";
    EXPECT_EQ(host::_GetStringConexQor(""), "sqlite:" + expected.string());
    // Resolving the default creates the data folder as a side effect; SetUp makes only the home
    // folder.
    EXPECT_TRUE(fs::is_directory(expected.parent_path()));
    EXPECT_EQ(host::_UsedDatabase(""), "SQLITE");

    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    EXPECT_EQ(host::_GetStringConexQor(""), "sqlite:" + (dir_ / "data/delivery-desk/desk.db").string());
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // not absolute: the home fallback
    EXPECT_EQ(host::ResolveConnectionSettings().connectionString, "sqlite:" + expected.string());
}

TEST_F(Settings, FileInTheConfigFolderWithASeparatePassword) {
    fs::path file = write(dir_ / "home/.config/delivery-desk/connection.conf",
                          "# central server\n"
                          "url = postgresql://caixa@db.exemplo.local/desk\n"
                          "password=" + std::string(kSecret) + "\n"
                          "\n"
                          "filial9.url=sqlite:/srv/filial9.db\n");
    host::ConnectionSettings s = host::ResolveConnectionSettings();
    EXPECT_EQ(s.source, file.string());
    // The separate password is joined to the URL as a query parameter, so the real connection
    // string does hold it; redacted() is the form to use for display.
    EXPECT_EQ(s.connectionString,
              "postgresql://caixa@db.exemplo.local/desk?password=" + std::string(kSecret));
    EXPECT_EQ(s.redacted().find(kSecret), std::string::npos) << s.redacted();
    EXPECT_EQ(host::_UsedDatabase(""), "POSTGRESQL");
    // A name picks the keys with that prefix. A name without keys is an error and does not fall
    // back to the unnamed connection.
    EXPECT_EQ(host::_GetStringConexQor("filial9"), "sqlite:/srv/filial9.db");
    EXPECT_NE(errorOf([] { host::_GetStringConexQor("outra"); }).find("outra"), std::string::npos);

    // The variable wins over the file; DESK_SETTINGS names another file.
    ::setenv("DESK_DB_URL", "sqlite:/tmp/by-env.db", 1);
    EXPECT_EQ(host::_GetStringConexQor(""), "sqlite:/tmp/by-env.db");
    EXPECT_EQ(host::ResolveConnectionSettings().source, "DESK_DB_URL");
    ::unsetenv("DESK_DB_URL");
    fs::path other = write(dir_ / "other.conf", "URL=sqlite:/tmp/other.db\n");
    ::setenv("DESK_SETTINGS", other.c_str(), 1);
    EXPECT_EQ(host::_GetStringConexQor(""), "sqlite:/tmp/other.db");
}

TEST_F(Settings, BadSettingsNameTheFileAndLineButNeverTheValue) {
    struct Case {
        std::string text;
        std::string expected;
    } cases[] = {
        {"url=sqlite:/x.db\npassword " + std::string(kSecret) + "\n", "line 2: expected key=value"},
        {"pasword=" + std::string(kSecret) + "\n", "line 1: unknown key 'pasword'"},
    };
    // Both texts put the password on the line at fault, so a message quoting the whole line would
    // show it.
    for (const Case& c : cases) {
        fs::path file = write(dir_ / "bad.conf", c.text);
        ::setenv("DESK_SETTINGS", file.c_str(), 1);
        std::string m = errorOf([] { host::_GetStringConexQor(""); });
        EXPECT_NE(m.find(file.string()), std::string::npos) << m;
        EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        EXPECT_EQ(m.find(kSecret), std::string::npos) << m;
    }
    ::setenv("DESK_SETTINGS", (dir_ / "missing.conf").c_str(), 1);
    // A file named by DESK_SETTINGS must exist: a missing one is an error and does not lead back
    // to the default database.
    EXPECT_NE(errorOf([] { host::_GetStringConexQor(""); }).find("missing.conf"), std::string::npos);
}

TEST_F(Settings, TheCallBoundComesFromTheEnvironmentTheFileOrIsFifteenSeconds) {
    using std::chrono::milliseconds;
    EXPECT_EQ(host::ConnectionTimeout(""), milliseconds(15000));
    fs::path file = write(dir_ / "c.conf",
                          "url=sqlite:/x.db\ntimeout=4.5\nfilial9.url=sqlite:/y.db\nfilial9.timeout=0\n");
    ::setenv("DESK_SETTINGS", file.c_str(), 1);
    // Seconds may have a fraction: 4.5 becomes 4500 ms.
    EXPECT_EQ(host::ConnectionTimeout(""), milliseconds(4500));
    EXPECT_EQ(host::ConnectionTimeout("filial9"), milliseconds(0));  // no bound
    ::setenv("DESK_DB_TIMEOUT", "2", 1);
    // The variable wins over the 4.5 in the file.
    EXPECT_EQ(host::ConnectionTimeout(""), milliseconds(2000));
    // The standard conversions accept "nan" as a number, and it compares false with everything, so
    // a test for values below zero alone would let it through.
    for (const char* bad : {"soon", "-1", "nan"}) {
        ::setenv("DESK_DB_TIMEOUT", bad, 1);
        const std::string m = errorOf([] { host::ConnectionTimeout(""); });
        EXPECT_NE(m.find("DESK_DB_TIMEOUT"), std::string::npos) << m;
    }
}

TEST_F(Settings, DatabaseKindOfAConnectionString) {
    EXPECT_EQ(host::UsedDatabaseOf("sqlite:/var/desk.db"), "SQLITE");
    EXPECT_EQ(host::UsedDatabaseOf("postgresql://u@h/db"), "POSTGRESQL");
    EXPECT_EQ(host::UsedDatabaseOf("postgres://u@h/db"), "POSTGRESQL");
    std::string m = errorOf([] { host::UsedDatabaseOf(std::string("oracle://u:") + kSecret + "@h/x"); });
    EXPECT_NE(m.find("no known database kind"), std::string::npos) << m;
    EXPECT_EQ(m.find(kSecret), std::string::npos) << m;
}

TEST_F(Settings, FailureTextNeverHoldsThePassword) {
    Connection c;
    c.connectionString = std::string("postgresql://caixa:") + kSecret + "@db.exemplo.local/desk";
    std::string m = host::ADOExceptionMessage(EDatabaseError("duplicate key value", "23505"), c, "");
    EXPECT_NE(m.find("duplicate key value"), std::string::npos) << m;
    EXPECT_NE(m.find("23505"), std::string::npos) << m;
    EXPECT_NE(m.find("POSTGRESQL"), std::string::npos) << m;
    EXPECT_EQ(m.find(kSecret), std::string::npos) << m;

    // A failure that quotes the connection string itself.
    m = host::ADOExceptionMessage(std::runtime_error("cannot reach " + c.connectionString), c,
                                  "getSubGrProd");
    // rfind from position 0 is a prefix test: the message must begin with the function name that
    // was passed.
    EXPECT_EQ(m.rfind("getSubGrProd: cannot reach", 0), 0u) << m;
    EXPECT_EQ(m.find(kSecret), std::string::npos) << m;
}

}  // namespace
