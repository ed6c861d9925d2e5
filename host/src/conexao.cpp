/*
 * Finds out which database a named or unnamed connection uses and readies an opened one for work.
 * Settings come from environment variables, then the settings file, then a default SQLite file
 * under the home folder; only the unnamed connection may use the first and the last. Nothing is
 * cached: each lookup reads the environment and, when needed, the file again. Errors are thrown as
 * std::runtime_error, and texts meant for people carry the connection string in redacted form.
 * SetADODBSession expects a connection that is already open.
 */
#include "host/conexao.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace host {

namespace fs = std::filesystem;
using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;

namespace {

// Part of both default paths, so under another name the existing default settings and database
// would no longer be found.
constexpr const char* kAppFolder = "delivery-desk";

// Unset and empty variables both give "", so callers treat an empty variable as not given. The
// null test is needed because a std::string must not be built from a null pointer.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string trim(std::string_view s) {
    // The '\r' matters for files with CRLF line ends, since getline strips only the '\n'.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// Changes A-Z only and leaves other bytes alone, so the result does not depend on the locale and
// UTF-8 names stay whole.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

fs::path homeFolder() {
    std::string home = envValue("HOME");
    if (!home.empty()) return home;
    // The user database is asked only when HOME is unset or empty; it has no entry for some
    // accounts, hence the null tests. The path is copied at once because the entry lives in
    // storage that a later call may overwrite.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    throw std::runtime_error("cannot find the home folder (HOME is not set)");
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
fs::path xdgFolder(const char* variable, const char* fallback) {
    fs::path p = envValue(variable);
    if (!p.empty() && p.is_absolute()) return p;
    return homeFolder() / fallback;
}

// explicitPath tells findSettings whether the user chose the file: a chosen file must be readable,
// while the usual one may be absent.
fs::path settingsFilePath(bool& explicitPath) {
    std::string given = envValue("DESK_SETTINGS");
    explicitPath = !given.empty();
    if (explicitPath) return given;
    return xdgFolder("XDG_CONFIG_HOME", ".config") / kAppFolder / "connection.conf";
}

fs::path defaultDatabasePath() {
    return xdgFolder("XDG_DATA_HOME", ".local/share") / kAppFolder / "desk.db";
}

// Reads key=value lines; '#' and ';' start comment lines. Values are never
// echoed in errors, since one of them may be a password.
std::map<std::string, std::string> readSettings(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the settings file " + file.string());
    std::map<std::string, std::string> values;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';') continue;
        size_t eq = t.find('=');
        const std::string where = "settings file " + file.string() + ", line " +
                                  std::to_string(number) + ": ";
        if (eq == std::string::npos) throw std::runtime_error(where + "expected key=value");
        std::string key = lowerAscii(trim(std::string_view(t).substr(0, eq)));
        std::string value = trim(std::string_view(t).substr(eq + 1));
        // The last dot separates the connection name from the setting: "till.two.url" has the leaf
        // "url" and the name "till.two". With no dot the whole key is the leaf; dot == 0 rejects a
        // key such as ".url", whose name is empty.
        size_t dot = key.rfind('.');
        std::string leaf = dot == std::string::npos ? key : key.substr(dot + 1);
        if ((leaf != "url" && leaf != "password" && leaf != "timeout") || dot == 0)
            throw std::runtime_error(where + "unknown key '" + key +
                                     "' (known keys: url, password, timeout, NAME.url, "
                                     "NAME.password, NAME.timeout)");
        // When a key is repeated, the last line wins.
        values[key] = value;
    }
    // The loop ends alike at the end of the file and on a read error; without this test a
    // half-read file would pass as complete.
    if (in.bad()) throw std::runtime_error("cannot read the settings file " + file.string());
    return values;
}

// The settings file and its values; none when no path was given and the
// usual file does not exist.
struct SettingsFile {
    fs::path path;
    std::optional<std::map<std::string, std::string>> values;
};

SettingsFile findSettings() {
    bool explicitPath = false;
    SettingsFile s{settingsFilePath(explicitPath), std::nullopt};
    std::error_code ec;
    // An explicit path goes to readSettings without the existence test, so a missing file is
    // reported there instead of being passed over. With the error_code form, a path that cannot be
    // examined counts as absent.
    if (explicitPath || fs::exists(s.path, ec)) s.values = readSettings(s.path);
    return s;
}

std::string percentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum accepts no negative values, and c >> 4 has to stay
    // within 0..15 to index hex. "p@s" gives "p%40s", and each byte of a UTF-8 letter is encoded
    // separately.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A password kept apart goes into the libpq URI as a query parameter; SQLite
// files have none.
std::string withPassword(const std::string& url, const std::string& password) {
    // Without a password, or for another engine, the URL is returned unchanged. Otherwise '&'
    // joins the password to a query already present and '?' starts a new one.
    if (password.empty() || platform::db::engineOf(url) != Engine::PostgreSQL) return url;
    return url + (url.find('?') == std::string::npos ? "?" : "&") +
           "password=" + percentEncode(password);
}

}  // namespace

std::string ConnectionSettings::redacted() const {
    return platform::db::redactConnectionString(connectionString);
}

// An unnamed connection falls through from variable to file to default, also when the file exists
// but has no url. A named one throws instead, so a mistyped name never opens the default database.
// The password key is joined only to a url from the file, not to DESK_DB_URL.
ConnectionSettings ResolveConnectionSettings(const std::string& name) {
    const std::string prefix = name.empty() ? "" : lowerAscii(name) + ".";
    if (name.empty()) {
        std::string env = envValue("DESK_DB_URL");
        if (!env.empty()) return {env, "DESK_DB_URL"};
    }
    const SettingsFile file = findSettings();
    if (file.values) {
        const auto& values = *file.values;
        auto url = values.find(prefix + "url");
        if (url != values.end() && !url->second.empty()) {
            auto pw = values.find(prefix + "password");
            return {withPassword(url->second, pw == values.end() ? "" : pw->second),
                    file.path.string()};
        }
        if (!name.empty())
            throw std::runtime_error("the settings file " + file.path.string() +
                                     " names no connection '" + name + "' (key " + prefix + "url)");
    } else if (!name.empty()) {
        throw std::runtime_error("no settings file (" + file.path.string() +
                                 ") names the connection '" + name + "'");
    }
    return {"sqlite:" + defaultDatabasePath().string(), "default"};
}

std::string _GetStringConexQor(const std::string& name) {
    ConnectionSettings s = ResolveConnectionSettings(name);
    // Only the default location is created here; SQLite can create a database file but not its
    // folder. Folders that already exist are no error.
    if (s.source == "default") {
        fs::path folder = defaultDatabasePath().parent_path();
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec)
            throw std::runtime_error("cannot create the data folder " + folder.string() + ": " +
                                     ec.message());
    }
    return s.connectionString;
}

std::chrono::milliseconds ConnectionTimeout(const std::string& name) {
    constexpr std::chrono::milliseconds kDefault = Connection::kDefaultTimeout;
    auto read = [](const std::string& text, const std::string& where) {
        char* end = nullptr;
        const double seconds = std::strtod(text.c_str(), &end);
        // Text after the number is refused, so "30s" fails. The form !(seconds >= 0) also catches
        // NaN, which a plain seconds < 0 would let through. The upper bound is one day.
        if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > 24 * 3600)
            throw std::runtime_error(where + ": the timeout is a number of seconds (0: no bound), not '" +
                                     text + "'");
        // Adding 0.5 before the cut rounds to the nearest millisecond: "2.5" gives 2500.
        return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000 + 0.5));
    };
    if (name.empty()) {
        const std::string env = envValue("DESK_DB_TIMEOUT");
        if (!env.empty()) return read(env, "DESK_DB_TIMEOUT");
    }
    const SettingsFile file = findSettings();
    if (!file.values) return kDefault;
    const std::string key = (name.empty() ? "" : lowerAscii(name) + ".") + "timeout";
    auto it = file.values->find(key);
    // A named connection without its own timeout key gets the built-in default, not the value of
    // the plain "timeout" key.
    return it == file.values->end() ? kDefault
                                    : read(it->second, "settings file " + file.path.string());
}

// The names returned are the engine keys that TADOSqlStorage texts are stored under, so the two
// must stay in step.
std::string UsedDatabaseOf(const std::string& connectionString) {
    switch (platform::db::engineOf(connectionString)) {
        case Engine::SQLite: return "SQLITE";
        case Engine::PostgreSQL: return "POSTGRESQL";
        case Engine::None: break;
    }
    // Only the scheme is shown: the rest of an unknown string may hold a password.
    const std::string scheme = connectionString.substr(0, connectionString.find(':'));
    throw std::runtime_error("the connection string (" +
                             (scheme.empty() ? std::string("empty") : "'" + scheme + ":...'") +
                             ") names no known database kind (use sqlite:PATH or postgresql://...)");
}

// Reads the settings only: no connection is opened and, unlike in _GetStringConexQor, no folder is
// created.
std::string _UsedDatabase(const std::string& name) {
    return UsedDatabaseOf(ResolveConnectionSettings(name).connectionString);
}

void SetADODBSession(Connection& connection) {
    RegisterDatabaseRoutines();
    // These are PostgreSQL session settings. If they are run inside a transaction that is rolled
    // back, they are undone with it. The lock limit is the shorter one, so a blocked statement
    // normally fails with the lock error before the general limit is reached.
    if (connection.engine() == Engine::PostgreSQL) {
        // DMY reads day-first date texts ("dd/mm/yyyy") the way the attendant
        // types them; results stay ISO. The timeouts end a statement stuck
        // behind another till's lock with an error instead of a frozen desk.
        connection.execute(
            "SET client_encoding TO 'UTF8'; "
            "SET DateStyle TO ISO, DMY; "
            "SET statement_timeout TO '60s'; "
            "SET lock_timeout TO '30s'");
    }
}

// Builds "context: message [SQLSTATE code] (engine connection)", leaving out the parts that are
// empty.
std::string ADOExceptionMessage(const std::exception& error, Connection& connection,
                                const std::string& context) {
    std::string text;
    if (!context.empty()) text = context + ": ";
    text += error.what();
    if (auto* db = dynamic_cast<const EDatabaseError*>(&error); db && !db->sqlState().empty())
        text += " [SQLSTATE " + db->sqlState() + "]";
    const std::string where = platform::db::redactConnectionString(connection.connectionString);
    // A connection that failed to open has no engine to report yet, so the engine is then read
    // from its string.
    Engine engine = connection.connected() ? connection.engine()
                                           : platform::db::engineOf(connection.connectionString);
    if (engine != Engine::None) text += std::string(" (") + platform::db::engineName(engine);
    if (!where.empty()) text += (engine != Engine::None ? " " : " (") + where;
    if (engine != Engine::None || !where.empty()) text += ")";
    // The failure text itself may quote the connection string.
    const std::string& cs = connection.connectionString;
    // An empty string would match everywhere, and replacing a string with itself would find the
    // same place again without end; both cases are kept out of the loop.
    if (!cs.empty() && cs != where) {
        for (size_t at = text.find(cs); at != std::string::npos; at = text.find(cs, at))
            text.replace(at, cs.size(), where);
    }
    return text;
}

}  // namespace host
