// Connection: engine choice, transactions, guarded statement runs with
// messages that never show a password, and the procedure stand-ins.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <mutex>
#include <regex>

#include "db_internal.h"
#include "platform/data/utf8.h"
#include "platform/db/database.h"

namespace platform::db {

// Compares one whole line. An EDatabaseError with both a sentence and a detail joins them with a
// newline, so its text has to be split into lines first; the joined text matches nothing here.
bool isAttendantSentence(const std::string& line) {
    for (const char* s : sentences::kAll)
        if (line == s) return true;
    return false;
}

// Leaves sentence_ empty, which connect and guarded read as "no attendant sentence yet" and fill
// in where the failure needs one.
EDatabaseError::EDatabaseError(const std::string& message, std::string sqlState, int nativeCode)
    : std::runtime_error(message),
      sqlState_(std::move(sqlState)),
      nativeCode_(nativeCode),
      detail_(message) {}

// what() puts the sentence on the first line and the detail after it. When one of them is empty
// the other stands alone, without a stray newline, while sentence() and detail() still give the
// two parts separately.
EDatabaseError::EDatabaseError(Failure failure, const std::string& sentence,
                               const std::string& detail, std::string sqlState, int nativeCode)
    : std::runtime_error(sentence.empty()  ? detail
                         : detail.empty() ? sentence
                                          : sentence + "\n" + detail),
      sqlState_(std::move(sqlState)),
      nativeCode_(nativeCode),
      failure_(failure),
      sentence_(sentence),
      detail_(detail) {}

const char* engineName(Engine e) {
    switch (e) {
        case Engine::SQLite: return "SQLITE";
        case Engine::PostgreSQL: return "POSTGRESQL";
        case Engine::None: break;
    }
    return "NONE";
}

Engine engineOf(const std::string& cs) {
    // rfind with position 0 can match only at the very start, so a prefix deeper in the text does
    // not count. The comparison is case-sensitive: "SQLITE:x" gives None, which connect refuses.
    auto starts = [&](const char* prefix) { return cs.rfind(prefix, 0) == 0; };
    if (starts("postgresql://") || starts("postgres://")) return Engine::PostgreSQL;
    if (starts("sqlite:")) return Engine::SQLite;
    return Engine::None;
}

// ---------------------------------------------------------------- helpers

bool sameName(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal walks b for as long as a lasts and would read
    // past the end of a shorter b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values, and a plain char above 0x7F may be
               // negative, hence the cast to unsigned char.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Makes the registry keys of callProcedure and registerProcedure, so that a lookup ignores ASCII
// case just as sameName does.
std::string upperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string numberText(double v) {
    char buf[64];
    // The shortest form of a double takes at most 24 characters, so the 64-byte buffer cannot
    // overflow and r.ec needs no check. to_chars ignores the locale and writes no terminating NUL,
    // so the end comes from r.ptr.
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
        // Null comes out as an empty text, the same as an empty string. bindValue therefore
        // returns before this call when the value is empty, to keep the two apart.
        case VarType::Null: return {};
        default: break;
    }
    throw EDatabaseError("a " + std::string(varTypeName(v.type())) +
                         " value cannot be bound to a statement parameter");
}

namespace {

// Values that the engines would read differently never reach them: PostgreSQL
// cuts a text at a NUL and refuses invalid UTF-8 that SQLite keeps; SQLite
// stores NaN as null where PostgreSQL keeps it.
void refuseUnsafe(const Parameter& p, const BoundValue& b) {
    auto refuse = [&](const std::string& why) {
        throw EDatabaseError("parameter " + p.name + ": " + why + "; refused");
    };
    if (b.kind == BoundValue::Text) {
        if (b.text.find('\0') != std::string::npos) refuse("the text holds a NUL character");
        if (!utf8::isValid(b.text)) refuse("the text is not valid UTF-8");
    }
    if (b.kind == BoundValue::Real && !std::isfinite(b.real)) refuse("the number is not finite");
    // A NaN bound as text has already become the letters "nan" in b.text, so the check has to go
    // back to the type and value of the parameter itself.
    if (b.kind == BoundValue::Text && p.value.type() == VarType::Real &&
        !std::isfinite(p.value.asFloat()))
        refuse("the number is not finite");
}

}  // namespace

BoundValue bindValue(const Parameter& p) {
    BoundValue b;
    // An empty value keeps the default kind Null whatever p.kind says, so no conversion is tried
    // on it.
    if (p.value.isEmpty()) return b;
    try {
        switch (p.kind) {
            case BindKind::Text:
                b.kind = BoundValue::Text;
                b.text = valueText(p.value);
                break;
            case BindKind::Number:
                // Integers keep their own form instead of passing through a double, which would
                // round large ones: 9007199254740993 would turn into 9007199254740992.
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
        // A conversion error knows nothing of the statement, so it is thrown again as a database
        // error that names the parameter.
        throw EDatabaseError("parameter " + p.name + ": " + e.what());
    }
    refuseUnsafe(p, b);
    return b;
}

// Returns a pointer into params, valid while that vector lives and is not changed. If a name
// occurs twice, the first entry wins.
const Parameter* findParameter(const std::vector<Parameter>& params, const std::string& name) {
    for (const Parameter& p : params)
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

bool isPlainIdentifier(const std::string& name, bool allowSchema) {
    if (name.empty()) return false;
    // start is true where a new name part must begin, which is where a digit is refused. "app.f1"
    // passes: the dot sets start again and "f" clears it. "app.1f" fails at the digit and "a.b.c"
    // at its second dot.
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
    // start is still true when nothing followed the dot, so "app." is refused here.
    return !start;
}

// ---------------------------------------------------------------- redaction

namespace {

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Decodes a "%" only with two hex digits after it, so "p%40q" gives "p@q" while "50%" and
        // "%zz" stay as they are. The digit check also keeps stoi from throwing.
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
    // Replacing text shifts whatever lies behind it, so positions found earlier are stale after a
    // call; the paths below mask once at most and then finish. An empty span is left alone, so
    // "user:@host" gains no stars.
    auto mask = [&](size_t from, size_t to) {
        if (to <= from) return;
        if (found) found->push_back(out.substr(from, to - from));
        out.replace(from, to - from, "***");
    };
    const size_t query = out.find('?');
    // The search for '@' stops at the query, since one in a parameter value does not end a user
    // part. The authEnd > 0 test keeps authEnd - 1 from wrapping round to a search of the whole
    // string.
    const size_t authEnd = query == std::string::npos ? out.size() : query;
    // The last '@' before the query ends the user part, even when the
    // password holds an unencoded '/' or '@'.
    const size_t at = authEnd > 0 ? out.rfind('@', authEnd - 1) : std::string::npos;
    const size_t slashes = out.find("://");
    size_t start = 0;
    // A "://" behind the '?' belongs to a parameter value and is not taken as the end of a scheme.
    if (slashes != std::string::npos && slashes < authEnd) {
        start = slashes + 3;
    } else if (at != std::string::npos) {
        // "scheme:/user:pw@host": the part after the scheme's slashes.
        const size_t colon = out.find(':');
        // In "user:pw@host" no slash follows the first colon, so start stays 0 and that colon is
        // the one before the password. "scheme:user:pw@host" also keeps 0, and everything from
        // "user" up to the '@' is masked.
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
    // Jumps to the closing bracket so that the colons inside "[::1]:5432" are not taken for the
    // one before the port.
    if (from < out.size() && out[from] == '[') from = out.find(']', from);  // IPv6 literal
    if (from == std::string::npos || from >= hostEnd) return;
    const size_t colon = out.find(':', from);
    if (colon == std::string::npos || colon >= hostEnd) return;
    // "db:5432" has digits only and stays; "bob:s3c" is masked. "db:" counts as no number either,
    // but mask ignores the empty span.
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
    // Reads the values from cs, because they are gone from out after the replacement. They are
    // stored as written, quotes included; scrub derives the other spellings.
    if (found) {
        for (auto it = std::sregex_iterator(cs.begin(), cs.end(), kv);
             it != std::sregex_iterator(); ++it)
            found->push_back((*it)[2].str());
    }
    // Keeps the key and the equals sign and replaces the value with its quotes: "password='a b'
    // user=x" becomes "password=*** user=x".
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
    // n is fixed before the loop because the body appends to secrets. Testing secrets.size()
    // instead would never end, as each round adds at least one entry.
    for (size_t i = 0, n = secrets.size(); i < n; ++i) {
        // A copy, not a reference: push_back may move the vector's storage while s is still
        // needed.
        std::string s = secrets[i];
        if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') secrets.push_back(s.substr(1, s.size() - 2));
        // An engine may report the password decoded, so "s%40cret" is looked for as "s@cret" too.
        secrets.push_back(percentDecode(s));
    }
    for (const std::string& secret : secrets) {
        // This also drops the empty secret that "password=" yields, which find would match at any
        // position without end.
        if (secret.size() < 3) continue;  // would garble the message
        for (size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p))
            text.replace(p, secret.size(), "***");
    }
    return text;
}

}  // namespace

std::string redactConnectionString(const std::string& cs) { return redact(cs, nullptr); }

std::string redactSecrets(const std::string& text) {
    static const std::regex userInfo(R"(([A-Za-z][A-Za-z0-9+.-]*://[^:/?#@\s]*:)[^\s]*@)");
    static const std::regex kv(R"((password\s*=\s*)('(?:[^'\\]|\\.)*'?|[^&;\s]*))", std::regex::icase);
    return std::regex_replace(std::regex_replace(text, userInfo, "$1***@"), kv, "$1***");
}

// Gives back the masked text if something was masked, or the argument itself if it is a short word
// of lower-case letters, digits and hyphens. "--dry-run" is returned as it is; "Abc1" gives
// nullopt, which tells the caller not to show it.
std::optional<std::string> shownArgument(const std::string& argument) {
    std::string masked = redactSecrets(argument);
    if (masked != argument) return masked;
    const bool word = !argument.empty() && argument.size() <= 40 &&
                      std::all_of(argument.begin(), argument.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                      });
    if (word) return argument;
    return std::nullopt;
}

namespace {

// The first line of a statement, for messages; passwords in it are masked.
std::string statementSnippet(const std::string& sql) {
    size_t b = sql.find_first_not_of(" \t\r\n");
    // A blank or empty statement gives an empty snippet, and guarded then leaves out the
    // "[statement: ...]" part.
    if (b == std::string::npos) return {};
    size_t e = sql.find('\n', b);
    std::string line = sql.substr(b, e == std::string::npos ? std::string::npos : e - b);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    // Trailing blanks and newlines do not count as more text, so "SELECT 1" with a newline behind
    // it gets no " ...".
    bool more = e != std::string::npos && sql.find_first_not_of(" \t\r\n", e) != std::string::npos;
    const size_t max = 120;
    if (line.size() > max) {
        // The limit is in bytes, so the cut steps back over UTF-8 continuation bytes to the start
        // of a character. With a two-byte letter at 119 and 120, byte 120 is a continuation, cut
        // becomes 119 and the whole letter goes.
        size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        line.resize(cut);
        more = true;
    }
    // Runs after the cut, so the closing quote is optional: a password literal that lost its end
    // to the cut or to a line break is still masked.
    static const std::regex pw(R"((password\s+)('(?:[^']|'')*'?))", std::regex::icase);
    line = std::regex_replace(line, pw, "$1'***'");
    return more ? line + " ..." : line;
}

// Orders by engine and then by name, so one procedure name can have a different routine for each
// engine. The comparison is case-sensitive; callers pass the name through upperAscii.
struct ProcedureKey {
    Engine engine;
    std::string name;
    bool operator<(const ProcedureKey& o) const {
        return engine != o.engine ? engine < o.engine : name < o.name;
    }
};

// A static inside a function is built on first use, so procedures can be registered while other
// static objects are still being initialised. Hold this mutex for any access to registry().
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

namespace {
const char* unreachableSentence(Engine e) {
    return e == Engine::SQLite ? sentences::kFileUnavailable : sentences::kServerUnreachable;
}
}  // namespace

Connection::Connection() = default;

// close() rolls back an open transaction. An exception that left a destructor would end the
// program, so it is swallowed.
Connection::~Connection() {
    try {
        close();
    } catch (...) {
    }
}

// On an open link this is no error. After a link lost inside a transaction it throws until
// rollbackTrans or commitTrans has ended that transaction.
void Connection::open() {
    // Only a first open may create a database: a lost link is never made
    // again on a new, empty file. Otherwise open() looks at the link as any
    // call does, refusing an idle file that went away.
    if (link_ == Link::Closed)
        connect(createIfMissing, callDeadline());
    else
        live(callDeadline());
}

// A zero or negative timeout means no limit. The result is a point in time, not a span, so a
// reconnect and the statement after it share one allowance.
Clock::time_point Connection::callDeadline() const {
    return timeout.count() > 0 ? Clock::now() + timeout : Clock::time_point::max();
}

void Connection::connect(bool create, Clock::time_point deadline) {
    // Read before link_ changes below; it decides the wording of the error and the state after a
    // failed afterConnect.
    const bool again = link_ == Link::Lost;
    if (beforeConnect) beforeConnect(*this);
    // Copied after beforeConnect, which gets the connection and may set connectionString. Messages
    // and scrubbing then use the same string that was opened.
    const std::string cs = connectionString;
    const std::string shown = redactConnectionString(cs);
    const Engine engine = engineOf(cs);
    std::unique_ptr<Driver> d;
    switch (engine) {
        case Engine::SQLite: d = makeSqliteDriver(); break;
        case Engine::PostgreSQL: d = makePostgresDriver(); break;
        case Engine::None:
            throw EDatabaseError(name + ": cannot connect: the connection string '" + shown +
                                 "' names no known database engine (use sqlite:PATH or "
                                 "postgresql://...)");
    }
    d->setDeadline(deadline);
    try {
        // The driver stays in the local d until it has opened, so a failure leaves driver_ and
        // link_ as they were, and a lost link can be tried again by the next call.
        d->open(cs, OpenOptions{create, timeout});
    } catch (const EDatabaseError& e) {
        // Whatever stops a connect, the database is out of reach for the caller.
        std::string detail = name + ": cannot connect to " + shown + ": " + e.detail();
        if (again && !lostDetail_.empty()) detail += " (the link had been lost: " + lostDetail_ + ")";
        // A plain statement failure turns into Unreachable while other kinds keep theirs. Whatever
        // the driver left empty is filled in, with 08001 as the SQLSTATE for a connection that
        // could not be made.
        throw EDatabaseError(e.failure() == Failure::Statement ? Failure::Unreachable : e.failure(),
                             e.sentence().empty() ? unreachableSentence(engine) : e.sentence(),
                             scrub(detail, cs), e.sqlState().empty() ? "08001" : e.sqlState(),
                             e.nativeCode());
    }
    // Both are set before afterConnect runs, because the hook may send statements through this
    // connection and live() would refuse them on a closed one.
    driver_ = std::move(d);
    link_ = Link::Open;
    if (afterConnect) {
        // A session that could not be prepared is not left open half-configured.
        try {
            afterConnect(*this);
        } catch (...) {
            // After a failed reconnect the state goes back to Lost, so a later call tries again;
            // after a first open it is Closed. If the hook's own statement already dropped the
            // driver, drop only sets the state.
            drop(again ? Link::Lost : Link::Closed);
            throw;
        }
    }
    lostDetail_.clear();
}

void Connection::drop(Link next) {
    // The driver is taken out first, so the connection is already in its new state whatever the
    // rollback below does.
    std::unique_ptr<Driver> d = std::move(driver_);
    link_ = next;
    if (!d) return;
    // Kept because engine() and the error sentences still need the engine when the driver is gone.
    lostEngine_ = d->engine();
    try {
        // A rollback is sent only on a deliberate close; a lost link takes no more commands. Its
        // failure is ignored, since the session ends anyway.
        if (next == Link::Closed && d->inTransaction()) d->rollback();
    } catch (...) {
    }
    d->close();
}

void Connection::close() {
    lostDetail_.clear();
    if (link_ == Link::Closed) return;
    drop(Link::Closed);
}

// Tells the recorded state without probing the link. It is false after a loss, even though the
// next call may reconnect by itself.
bool Connection::connected() const { return link_ == Link::Open; }

Engine Connection::engine() const {
    switch (link_) {
        case Link::Open: return driver_->engine();
        case Link::Lost:
        case Link::LostInTransaction: return lostEngine_;
        case Link::Closed: break;
    }
    return Engine::None;
}

// Builds the error and leaves the throwing to the caller. It reads lostDetail_ and lostEngine_, so
// it makes sense only after a drop; 08006 is the SQLSTATE of a connection failure.
EDatabaseError Connection::lostTransaction() const {
    return EDatabaseError(Failure::Unreachable, unreachableSentence(lostEngine_),
                          name + ": the link to the database was lost inside a transaction, "
                                 "which the database dropped with it: nothing of it was stored. "
                                 "Roll it back to go on (" + lostDetail_ + ")",
                          "08006");
}

// Every statement passes here for a usable driver. A closed connection is refused, a link lost in
// a transaction is refused until that has been ended, and a lost idle link is made anew under the
// same deadline.
Driver& Connection::live(Clock::time_point deadline) {
    switch (link_) {
        case Link::Closed: throw EDatabaseError(name + ": not connected");
        case Link::LostInTransaction: throw lostTransaction();
        case Link::Lost: connect(false, deadline); break;
        case Link::Open:
            // An idle link is looked at before use: a server that restarted
            // ended the session, and the call goes to a new one instead.
            if (!driver_->inTransaction() && driver_->linkLost(true)) {
                // Fetched before drop, which destroys the driver that holds it. With a refusal the
                // link stays Lost and the caller gets the error instead of a silent reconnect.
                const std::optional<EDatabaseError> refusal = driver_->lostLinkRefusal();
                lostDetail_ = refusal ? refusal->detail() : name + ": the server ended the session";
                drop(Link::Lost);
                if (refusal) throw *refusal;
                connect(false, deadline);
            }
            break;
    }
    return *driver_;
}

// The reference ends with the driver, which a later call may drop and replace, so it should not be
// kept between calls.
Driver& Connection::driver() { return live(callDeadline()); }

template <typename F>
auto Connection::guarded(const std::string& operation, const std::string& sql, F&& f) {
    const Clock::time_point deadline = callDeadline();
    // Outside the try block, so errors of connecting go out as they are and are not reported as a
    // failed statement.
    Driver& d = live(deadline);
    const Engine engine = d.engine();
    // Noted before f runs: once the link has broken, this decides between Lost and
    // LostInTransaction.
    const bool inTransaction = d.inTransaction();
    d.setDeadline(deadline);
    try {
        return f(d);
    } catch (const EDatabaseError& e) {
        std::string msg = operation + " failed on " + engineName(engine) + ": " + e.detail();
        std::string snippet = statementSnippet(sql);
        if (!snippet.empty()) msg += " [statement: " + snippet + "]";
        msg = scrub(msg, connectionString);
        Failure failure = e.failure();
        std::string sentence = e.sentence();
        if (d.linkLost(false)) {
            // Nothing is sent on a broken link again: the next call connects anew,
            // and a transaction the link took with it stays failed until rolled back.
            lostDetail_ = msg;
            // Destroys the driver, so d must not be touched after this; the lines below use the
            // engine and failure copied earlier.
            drop(inTransaction ? Link::LostInTransaction : Link::Lost);
            if (failure == Failure::Statement) failure = Failure::Unreachable;
        }
        // The statement's own errors carry no attendant sentence. Other kinds go on with one, by
        // default the engine's "unreachable" sentence.
        if (failure == Failure::Statement) throw EDatabaseError(msg, e.sqlState(), e.nativeCode());
        if (sentence.empty()) sentence = unreachableSentence(engine);
        throw EDatabaseError(failure, sentence, msg, e.sqlState(), e.nativeCode());
    }
}

void Connection::beginTrans() {
    // Also true after a link was lost in a transaction, so a new one cannot start before the old
    // one is ended.
    if (inTransaction()) throw EDatabaseError(name + ": a transaction is already open");
    guarded("Begin transaction", "", [](Driver& d) { d.begin(); });
}

void Connection::commitTrans() {
    if (link_ == Link::LostInTransaction) {
        // Set before the throw, so the caller learns once that nothing was stored and the next
        // call can reconnect.
        link_ = Link::Lost;  // the transaction is over: the database dropped it
        throw lostTransaction();
    }
    if (!inTransaction()) throw EDatabaseError(name + ": commit: no transaction is open");
    try {
        guarded("Commit", "", [](Driver& d) { d.commit(); });
    } catch (const EDatabaseError&) {
        // The link broke during the commit. The transaction is over either way, so it need not be
        // rolled back, but the error still goes out.
        if (link_ == Link::LostInTransaction) link_ = Link::Lost;
        throw;
    }
}

void Connection::rollbackTrans() {
    if (link_ == Link::LostInTransaction) {
        link_ = Link::Lost;  // the database rolled it back when the link broke
        return;
    }
    if (!inTransaction()) throw EDatabaseError(name + ": rollback: no transaction is open");
    try {
        guarded("Rollback", "", [](Driver& d) { d.rollback(); });
    } catch (const EDatabaseError&) {
        // With the link still up, the rollback really failed and the caller must know. With the
        // link gone, the aim is reached and the call succeeds.
        if (link_ != Link::LostInTransaction) throw;
        link_ = Link::Lost;  // the link broke on the way: the transaction went with it
    }
}

bool Connection::inTransaction() const {
    // Still counts as open, so code that rolls back when inTransaction() is true also clears a
    // lost transaction.
    if (link_ == Link::LostInTransaction) return true;
    return link_ == Link::Open && driver_->inTransaction();
}

ResultSet Connection::query(const std::string& sql, const std::vector<Parameter>& params) {
    // Parses the text on each call; a statement that runs often can be parsed once and passed to
    // the other overload.
    return query(parseStatement(sql), params);
}

int64_t Connection::execute(const std::string& sql, const std::vector<Parameter>& params) {
    return execute(parseStatement(sql), params);
}

ResultSet Connection::query(const ParsedStatement& stmt, const std::vector<Parameter>& params) {
    return guarded("Query", stmt.text, [&](Driver& d) { return d.query(stmt, params); });
}

int64_t Connection::execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) {
    return guarded("Command", stmt.text, [&](Driver& d) { return d.execute(stmt, params); });
}

void Connection::callProcedure(const std::string& procName, const std::vector<Parameter>& args) {
    // A lost link still knows its engine, so the lookup needs no reconnect. On a closed connection
    // engine() is None and driver() throws "not connected".
    const Engine e = engine() != Engine::None ? engine() : driver().engine();
    ProcedureRoutine routine;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto it = registry().find({e, upperAscii(procName)});
        // Copied under the lock and run after its release. A routine that itself calls or
        // registers a procedure would otherwise lock the same mutex twice.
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
    // Without a registered routine the engine's driver makes the call. The empty SQL text keeps a
    // statement part out of the message.
    guarded("Procedure " + procName, "", [&](Driver& d) { d.callProcedure(procName, args); });
}

void Connection::registerProcedure(Engine engine, const std::string& procName,
                                   ProcedureRoutine routine) {
    std::lock_guard<std::mutex> lock(registryMutex());
    // Registering a name again replaces its routine, and an empty routine removes it. The registry
    // is shared by all connections of the process.
    if (routine)
        registry()[{engine, upperAscii(procName)}] = std::move(routine);
    else
        registry().erase({engine, upperAscii(procName)});
}

}  // namespace platform::db
