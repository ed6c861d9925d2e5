// Connection: engine choice, transactions, guarded statement runs with
// messages that never show a password, and the procedure stand-ins.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <regex>

#include "db_internal.h"
#include "platform/db/database.h"

namespace platform::db {

EDatabaseError::EDatabaseError(const std::string& message, std::string sqlState, int nativeCode)
    : std::runtime_error(message), sqlState_(std::move(sqlState)), nativeCode_(nativeCode) {}

const char* engineName(Engine e) {
    switch (e) {
        case Engine::SQLite: return "SQLITE";
        case Engine::PostgreSQL: return "POSTGRESQL";
        case Engine::None: break;
    }
    return "NONE";
}

Engine engineOf(const std::string& cs) {
    auto starts = [&](const char* prefix) { return cs.rfind(prefix, 0) == 0; };
    if (starts("postgresql://") || starts("postgres://")) return Engine::PostgreSQL;
    if (starts("sqlite:")) return Engine::SQLite;
    return Engine::None;
}

// ---------------------------------------------------------------- helpers

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string upperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string numberText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back the same
    return std::string(buf, r.ptr);
}

std::string valueText(const Variant& v) {
    switch (v.type()) {
        case VarType::Text: return v.asString();
        case VarType::Integer: return std::to_string(v.asInteger());
        case VarType::Real: return numberText(v.asFloat());
        case VarType::Boolean: return v.asBoolean() ? "1" : "0";
        case VarType::DateTime: return v.asDateTime().toIso();
        case VarType::Unassigned:
        case VarType::Null: return {};
        default: break;
    }
    throw EDatabaseError("a " + std::string(varTypeName(v.type())) +
                         " value cannot be bound to a statement parameter");
}

BoundValue bindValue(const Parameter& p) {
    BoundValue b;
    if (p.value.isEmpty()) return b;
    try {
        switch (p.kind) {
            case BindKind::Text:
                b.kind = BoundValue::Text;
                b.text = valueText(p.value);
                break;
            case BindKind::Number:
                if (p.value.type() == VarType::Integer || p.value.type() == VarType::Boolean) {
                    b.kind = BoundValue::Integer;
                    b.integer = p.value.asInteger();
                } else {
                    b.kind = BoundValue::Real;
                    b.real = p.value.asFloat();
                }
                break;
            case BindKind::DateTime:
                b.kind = BoundValue::DateTimeText;
                b.text = p.value.asDateTime().toIso();
                break;
        }
    } catch (const EConvertError& e) {
        throw EDatabaseError("parameter " + p.name + ": " + e.what());
    }
    return b;
}

const Parameter* findParameter(const std::vector<Parameter>& params, const std::string& name) {
    for (const Parameter& p : params)
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

bool isPlainIdentifier(const std::string& name, bool allowSchema) {
    if (name.empty()) return false;
    bool start = true;
    int dots = 0;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '.' && allowSchema && !start && dots == 0) { ++dots; start = true; continue; }
        if (start ? (std::isalpha(u) || c == '_') : (std::isalnum(u) || c == '_')) {
            start = false;
            continue;
        }
        return false;
    }
    return !start;
}

// ---------------------------------------------------------------- redaction

namespace {

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// Masks the password of the user part of a URL-like string, whatever its
// scheme and also when it is malformed: "scheme://user:pw@host",
// "scheme:/user:pw@host", "scheme:user:pw@host", "user:pw@host". Without an
// '@' a "scheme://user:pw" whose text after ':' is no port is masked too.
void maskUserInfo(std::string& out, std::vector<std::string>* found) {
    auto mask = [&](size_t from, size_t to) {
        if (to <= from) return;
        if (found) found->push_back(out.substr(from, to - from));
        out.replace(from, to - from, "***");
    };
    const size_t query = out.find('?');
    const size_t authEnd = query == std::string::npos ? out.size() : query;
    // The last '@' before the query ends the user part, even when the
    // password holds an unencoded '/' or '@'.
    const size_t at = authEnd > 0 ? out.rfind('@', authEnd - 1) : std::string::npos;
    const size_t slashes = out.find("://");
    size_t start = 0;
    if (slashes != std::string::npos && slashes < authEnd) {
        start = slashes + 3;
    } else if (at != std::string::npos) {
        // "scheme:/user:pw@host": the part after the scheme's slashes.
        const size_t colon = out.find(':');
        if (colon != std::string::npos && colon + 1 < out.size() && out[colon + 1] == '/')
            start = out.find_first_not_of('/', colon + 1);
    }
    if (at != std::string::npos && at >= start) {
        const size_t colon = out.find(':', start);
        if (colon != std::string::npos && colon < at) mask(colon + 1, at);
        return;
    }
    if (slashes == std::string::npos || start > authEnd) return;
    // No user part: a "host:port" stays, "user:pw" without a host does not.
    const size_t hostEnd = std::min(out.find('/', start), authEnd);
    size_t from = start;
    if (from < out.size() && out[from] == '[') from = out.find(']', from);  // IPv6 literal
    if (from == std::string::npos || from >= hostEnd) return;
    const size_t colon = out.find(':', from);
    if (colon == std::string::npos || colon >= hostEnd) return;
    if (!allDigits(out.substr(colon + 1, hostEnd - colon - 1))) mask(colon + 1, hostEnd);
}

// Masks every password of a connection string, whatever its form; collects
// what it masked.
std::string redact(const std::string& cs, std::vector<std::string>* found) {
    // "password=...", "pwd=..." as a URI parameter or a key/value pair,
    // quoted or not. First, so that an '@' inside such a password is gone
    // before the user part is looked for.
    static const std::regex kv(R"((\b(?:password|passwd|pwd)\s*=\s*)('(?:[^'\\]|\\.)*'?|[^&;\s]*))",
                               std::regex::icase);
    if (found) {
        for (auto it = std::sregex_iterator(cs.begin(), cs.end(), kv);
             it != std::sregex_iterator(); ++it)
            found->push_back((*it)[2].str());
    }
    std::string out = std::regex_replace(cs, kv, "$1***");
    // A file path of the embedded engine holds no password, whatever its characters.
    if (engineOf(out) != Engine::SQLite || out.find("://") != std::string::npos)
        maskUserInfo(out, found);
    return out;
}

// Engine texts never echo the password, but make sure of it.
std::string scrub(std::string text, const std::string& cs) {
    std::vector<std::string> secrets;
    redact(cs, &secrets);
    for (size_t i = 0, n = secrets.size(); i < n; ++i) {
        std::string s = secrets[i];
        if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') secrets.push_back(s.substr(1, s.size() - 2));
        secrets.push_back(percentDecode(s));
    }
    for (const std::string& secret : secrets) {
        if (secret.size() < 3) continue;  // would garble the message
        for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p))
            text.replace(p, secret.size(), "***");
    }
    return text;
}

}  // namespace

std::string redactConnectionString(const std::string& cs) { return redact(cs, nullptr); }

namespace {

// The first line of a statement, for messages; passwords in it are masked.
std::string statementSnippet(const std::string& sql) {
    size_t b = sql.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = sql.find('\n', b);
    std::string line = sql.substr(b, e == std::string::npos ? std::string::npos : e - b);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    bool more = e != std::string::npos && sql.find_first_not_of(" \t\r\n", e) != std::string::npos;
    const size_t max = 120;
    if (line.size() > max) {
        size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
        more = true;
    }
    static const std::regex pw(R"((password\s+)('(?:[^']|'')*'?))", std::regex::icase);
    line = std::regex_replace(line, pw, "$1'***'");
    return more ? line + " ..." : line;
}

struct ProcedureKey {
    Engine engine;
    std::string name;
    bool operator<(const ProcedureKey& o) const {
        return engine != o.engine ? engine < o.engine : name < o.name;
    }
};

std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<ProcedureKey, ProcedureRoutine>& registry() {
    static std::map<ProcedureKey, ProcedureRoutine> r;
    return r;
}

}  // namespace

// ---------------------------------------------------------------- Connection

Connection::Connection() = default;

Connection::~Connection() {
    try {
        close();
    } catch (...) {
    }
}

void Connection::open() {
    if (driver_) return;
    if (beforeConnect) beforeConnect(*this);
    const std::string cs = connectionString;
    const std::string shown = redactConnectionString(cs);
    std::unique_ptr<Driver> d;
    switch (engineOf(cs)) {
        case Engine::SQLite: d = makeSqliteDriver(); break;
        case Engine::PostgreSQL: d = makePostgresDriver(); break;
        case Engine::None:
            throw EDatabaseError(name + ": cannot connect: the connection string '" + shown +
                                 "' names no known database engine (use sqlite:PATH or "
                                 "postgresql://...)");
    }
    try {
        d->open(cs);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(name + ": cannot connect to " + shown + ": " +
                                 scrub(e.what(), cs),
                             e.sqlState(), e.nativeCode());
    }
    driver_ = std::move(d);
    if (afterConnect) {
        // A session that could not be prepared is not left open half-configured.
        try {
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Connection::close() {
    if (!driver_) return;
    std::unique_ptr<Driver> d = std::move(driver_);
    try {
        if (d->inTransaction()) d->rollback();
    } catch (...) {
    }
    d->close();
}

bool Connection::connected() const { return driver_ != nullptr; }

Engine Connection::engine() const { return driver_ ? driver_->engine() : Engine::None; }

Driver& Connection::driver() {
    if (!driver_) throw EDatabaseError(name + ": not connected");
    return *driver_;
}

namespace {

template <typename F>
auto guarded(Connection& c, const std::string& operation, const std::string& sql, F&& f) {
    Driver& d = c.driver();
    try {
        return f(d);
    } catch (const EDatabaseError& e) {
        std::string msg = operation + " failed on " + engineName(d.engine()) + ": " + e.what();
        std::string snippet = statementSnippet(sql);
        if (!snippet.empty()) msg += " [statement: " + snippet + "]";
        throw EDatabaseError(scrub(msg, c.connectionString), e.sqlState(), e.nativeCode());
    }
}

}  // namespace

void Connection::beginTrans() {
    if (inTransaction()) throw EDatabaseError(name + ": a transaction is already open");
    guarded(*this, "Begin transaction", "", [](Driver& d) { d.begin(); });
}

void Connection::commitTrans() {
    if (!inTransaction()) throw EDatabaseError(name + ": commit: no transaction is open");
    guarded(*this, "Commit", "", [](Driver& d) { d.commit(); });
}

void Connection::rollbackTrans() {
    if (!inTransaction()) throw EDatabaseError(name + ": rollback: no transaction is open");
    guarded(*this, "Rollback", "", [](Driver& d) { d.rollback(); });
}

bool Connection::inTransaction() const { return driver_ && driver_->inTransaction(); }

ResultSet Connection::query(const std::string& sql, const std::vector<Parameter>& params) {
    return query(parseStatement(sql), params);
}

int64_t Connection::execute(const std::string& sql, const std::vector<Parameter>& params) {
    return execute(parseStatement(sql), params);
}

ResultSet Connection::query(const ParsedStatement& stmt, const std::vector<Parameter>& params) {
    return guarded(*this, "Query", stmt.text,
                   [&](Driver& d) { return d.query(stmt, params); });
}

int64_t Connection::execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) {
    return guarded(*this, "Command", stmt.text,
                   [&](Driver& d) { return d.execute(stmt, params); });
}

void Connection::callProcedure(const std::string& procName, const std::vector<Parameter>& args) {
    Engine e = driver().engine();
    ProcedureRoutine routine;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto it = registry().find({e, upperAscii(procName)});
        if (it != registry().end()) routine = it->second;
    }
    if (routine) {
        try {
            routine(*this, args);
        } catch (const EDatabaseError& err) {
            throw EDatabaseError("Procedure " + procName + " failed: " + err.what(),
                                 err.sqlState(), err.nativeCode());
        }
        return;
    }
    guarded(*this, "Procedure " + procName, "",
            [&](Driver& d) { d.callProcedure(procName, args); });
}

void Connection::registerProcedure(Engine engine, const std::string& procName,
                                   ProcedureRoutine routine) {
    std::lock_guard<std::mutex> lock(registryMutex());
    if (routine)
        registry()[{engine, upperAscii(procName)}] = std::move(routine);
    else
        registry().erase({engine, upperAscii(procName)});
}

}  // namespace platform::db
