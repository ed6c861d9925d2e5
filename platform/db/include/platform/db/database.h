#pragma once
// The database client: one Connection over an engine driver chosen by the
// connection string ("sqlite:PATH" or a libpq URI "postgresql://..."), with
// parameterised queries, commands and stored-procedure calls.
// Shared code never includes an engine's header.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/clientdataset.h"
#include "platform/data/datapacket.h"
#include "platform/data/variant.h"

namespace platform::db {

// What kind of failure an EDatabaseError is, for callers that act on it.
enum class Failure {
    Statement,    // the statement, its values or the data (the default)
    Unreachable,  // the database cannot be reached: no connection, no answer, the file gone
    TimedOut,     // the database answered but not within the bound (a lock held, a slow statement)
};

// A database failure. what() says what failed (with the server's own message);
// it never holds a password. The engine's codes travel as fields so that
// callers tell failures apart without reading the message.
//
// A failure the attendant must understand (Unreachable, TimedOut) has a short
// Portuguese sentence: what() is the sentence, a line break, then the
// technical detail (for "Detalhes" and the log).
// True when `line` is one of the sentences this layer gives the attendant for a
// failure that is not the statement's own (the central database unreachable,
// too slow, the file gone...): a caller that gets a failure as text shows that
// sentence rather than its own.
bool isAttendantSentence(const std::string& line);

class EDatabaseError : public std::runtime_error {
public:
    EDatabaseError(const std::string& message, std::string sqlState = {}, int nativeCode = 0);
    // A failure with the sentence for the attendant and the technical detail apart.
    EDatabaseError(Failure failure, const std::string& sentence, const std::string& detail,
                   std::string sqlState = {}, int nativeCode = 0);
    // The SQLSTATE: the server's own on PostgreSQL; on SQLite the standard
    // code of a constraint failure (23505, 23503, 23502, 23514, 23000).
    const std::string& sqlState() const { return sqlState_; }
    // The engine's own numeric code: SQLite's extended result code. PostgreSQL
    // has none besides the SQLSTATE, so it is 0 there, as for failures that
    // are not the engine's.
    int nativeCode() const { return nativeCode_; }
    Failure failure() const { return failure_; }
    // The attendant's sentence (empty for a Statement failure) and the detail.
    const std::string& sentence() const { return sentence_; }
    const std::string& detail() const { return detail_; }

private:
    std::string sqlState_;
    int nativeCode_ = 0;
    Failure failure_ = Failure::Statement;
    std::string sentence_;
    std::string detail_;
};

enum class Engine { None, SQLite, PostgreSQL };
const char* engineName(Engine e);  // "SQLITE", "POSTGRESQL"
// The engine a connection string names: "sqlite:PATH" or "postgresql://" /
// "postgres://" (a libpq URI); None for anything else.
Engine engineOf(const std::string& connectionString);

// How a parameter value is bound: as text unless bound as a number or a date-time.
enum class BindKind { Text, Number, DateTime };

struct Parameter {
    std::string name;  // without the colon, e.g. "P_CDFILIAL"
    Variant value;     // unassigned or null -> SQL NULL
    BindKind kind = BindKind::Text;
    void setValue(const Variant& v) { value = v; kind = BindKind::Text; }
    void setAsString(const std::string& v) { value = Variant(v); kind = BindKind::Text; }
    void setAsFloat(double v) { value = Variant(v); kind = BindKind::Number; }
    void setAsInteger(int64_t v) { value = Variant(v); kind = BindKind::Number; }
    void setAsDateTime(const DateTime& v) { value = Variant(v); kind = BindKind::DateTime; }
    void setNull() { value = Variant::null(); kind = BindKind::Text; }
    void clear() { value = Variant(); kind = BindKind::Text; }

    // A named parameter with its value, in one expression.
    static Parameter text(std::string n, const std::string& v) {
        return {std::move(n), Variant(v), BindKind::Text};
    }
    static Parameter number(std::string n, double v) {
        return {std::move(n), Variant(v), BindKind::Number};
    }
    static Parameter integer(std::string n, int64_t v) {
        return {std::move(n), Variant(v), BindKind::Number};
    }
    static Parameter dateTime(std::string n, const DateTime& v) {
        return {std::move(n), Variant(v), BindKind::DateTime};
    }
    static Parameter null(std::string n) { return {std::move(n), Variant::null(), BindKind::Text}; }
};

// Named parameters of one statement, in order of first appearance.
class Parameters {
public:
    Parameter& paramByName(const std::string& name);  // EDatabaseError when absent
    Parameter* find(const std::string& name);
    const std::vector<Parameter>& list() const { return params_; }
    void setNames(const std::vector<std::string>& names);  // keeps values of names kept
    void clearValues();  // every value back to unset (bound as null)
    size_t size() const { return params_.size(); }

private:
    std::vector<Parameter> params_;
};

// How a statement is planned. Kept: prepared once per connection and run
// again with new values (PostgreSQL may then use one generic plan for every
// value). PerRun: planned anew at every run for the values bound, for a
// statement whose generic plan would read a whole list. SQLite's plans never
// look at the values, so it keeps both kinds prepared.
enum class Planning { Kept, PerRun };

// ":P_NAME" placeholders of a statement text, found outside string literals,
// quoted names, comments and "::" casts.
struct ParsedStatement {
    std::string text;                       // original text
    std::vector<std::string> names;         // distinct names, first appearance order
    struct Use { size_t offset; size_t length; size_t nameIndex; };
    std::vector<Use> uses;                  // every occurrence
    Planning planning = Planning::Kept;
};
ParsedStatement parseStatement(const std::string& text, Planning planning = Planning::Kept);

// A statement as the PostgreSQL server takes it: each name becomes "$n" (one
// number per distinct name), values travel as text, and each value gets the
// type its kind binds it as. A null test ("$1 IS NULL") gives the server no
// type, so such uses of an untyped name get a twin parameter of type text
// holding the same value; a name used only in null tests is typed text itself.
struct PostgresStatement {
    // Built-in type numbers of the server's catalogue; Unknown lets the server
    // infer the type from where the parameter stands.
    enum Type : unsigned { Unknown = 0, Int8 = 20, Text = 25, Timestamp = 1114, Numeric = 1700 };
    std::string text;
    std::vector<std::optional<std::string>> values;  // one per $n; nullopt: null
    std::vector<Type> types;                         // one per $n
};
// typesFromServer leaves every type to the server (procedure arguments are
// typed by the procedure's signature).
PostgresStatement postgresStatement(const ParsedStatement& statement,
                                    const std::vector<Parameter>& params,
                                    bool typesFromServer = false);

// A result set fetched in full.
struct ResultSet {
    std::vector<FieldDef> fields;
    std::vector<Row> rows;
};

// How a driver opens its database.
struct OpenOptions {
    // SQLite: create the file when it does not exist. Only an explicit
    // creation sets it (deskdb init, the host's first start, tests).
    bool create = false;
    // The longest wait for a lock (SQLite's busy timeout); 0: no bound.
    std::chrono::milliseconds timeout{0};
};

using Clock = std::chrono::steady_clock;

// What an engine provides. One implementation per engine folder.
//
// A driver whose link to the database broke (the server went away, gave no
// answer in time, the file was deleted) throws an Unreachable failure and
// from then on answers linkLost() true; the Connection drops it.
class Driver {
public:
    virtual ~Driver() = default;
    virtual Engine engine() const = 0;
    virtual void open(const std::string& connectionString, const OpenOptions& options) = 0;
    virtual void close() = 0;
    // The moment by which the coming operations must end (Clock::time_point::max(): none).
    virtual void setDeadline(Clock::time_point deadline) = 0;
    // Whether the link is gone. With look set (no transaction open) the
    // driver may look at an idle link without waiting: a server that ended
    // the session, a file deleted or replaced.
    virtual bool linkLost(bool look) = 0;
    // What the call gets that found the idle link lost: nothing when it may
    // connect again at once (a server that restarted), or a refusal the
    // caller must see first (a file changed under the program).
    virtual std::optional<EDatabaseError> lostLinkRefusal() const { return std::nullopt; }
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    virtual ResultSet query(const ParsedStatement& stmt, const std::vector<Parameter>& params) = 0;
    virtual int64_t execute(const ParsedStatement& stmt, const std::vector<Parameter>& params) = 0;
    virtual void callProcedure(const std::string& name, const std::vector<Parameter>& args) = 0;
};

class Connection;
// A routine that stands in for a stored procedure on engines without them.
using ProcedureRoutine = std::function<void(Connection&, const std::vector<Parameter>&)>;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::string name = "Connection";
    std::string connectionString;
    // Run at every connect: before (may replace connectionString) and after.
    std::function<void(Connection&)> beforeConnect;
    std::function<void(Connection&)> afterConnect;
    // The longest any one call may take, connecting included: PostgreSQL
    // gives up on a server that does not answer by then, SQLite on a lock
    // held that long. 0: no bound (loads and tools).
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    std::chrono::milliseconds timeout{kDefaultTimeout};
    // SQLite: open() creates the file when it does not exist. Otherwise a
    // missing file is an error and never silently a new, empty database.
    bool createIfMissing = false;

    // Connects; when connected already, only a link found broken is made
    // again (a database file found gone is refused first, as at any call).
    // After a lost link (server restarted, no answer) the next call
    // connects again by itself, running beforeConnect and afterConnect, at
    // most once per call. Work inside a transaction whose link broke is never
    // redone: every call fails until the transaction is rolled back.
    void open();
    void close();  // disconnects; an open transaction is rolled back
    bool connected() const;  // false once the link is known to be lost
    void setConnected(bool on) { on ? open() : close(); }
    // Of the open connection, or of the lost one; None when closed.
    Engine engine() const;

    void beginTrans();     // EDatabaseError when one is open
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;

    // Direct use (tools, tests).
    ResultSet query(const std::string& sql, const std::vector<Parameter>& params = {});
    int64_t execute(const std::string& sql, const std::vector<Parameter>& params = {});
    ResultSet query(const ParsedStatement& stmt, const std::vector<Parameter>& params);
    int64_t execute(const ParsedStatement& stmt, const std::vector<Parameter>& params);
    void callProcedure(const std::string& name, const std::vector<Parameter>& args);

    // The live driver (connecting again after a lost link); EDatabaseError
    // when closed or when the link cannot be made.
    Driver& driver();

    // SQLite has no stored procedures: routines registered here run for callProcedure.
    static void registerProcedure(Engine engine, const std::string& name, ProcedureRoutine routine);

private:
    enum class Link { Closed, Open, Lost, LostInTransaction };
    Clock::time_point callDeadline() const;
    Driver& live(Clock::time_point deadline);
    void connect(bool create, Clock::time_point deadline);
    void drop(Link next);
    EDatabaseError lostTransaction() const;
    template <typename F>
    auto guarded(const std::string& operation, const std::string& sql, F&& f);

    std::unique_ptr<Driver> driver_;
    Link link_ = Link::Closed;
    Engine lostEngine_ = Engine::None;
    std::string lostDetail_;  // why the link was lost, for the messages that follow
};

// One transaction for one scope: begun by the constructor, rolled back when
// the scope ends without commit(). Only a transaction this guard began is
// rolled back: when one is open already the constructor fails and the
// caller's transaction is left alone.
class Transaction {
public:
    explicit Transaction(Connection& connection);  // EDatabaseError when one is open
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // Rolls back now (no-op once committed or rolled back); a connection that
    // is gone has dropped the transaction with it, so nothing is thrown.
    void rollback() noexcept;

private:
    Connection& connection_;
    bool open_ = false;
};

// Removes the password from a connection string for messages.
std::string redactConnectionString(const std::string& connectionString);
// Masks every password that a text may hold anywhere in it: the user-info
// password of any URL ("scheme://user:***@") and every "password=" value.
std::string redactSecrets(const std::string& text);
// What a message about a command line may show of one argument, which may hold
// a password (a URL, or the password itself typed in the wrong place): a text
// with a URL password or "password=" masked; a word of lower-case letters,
// digits and dashes (a command, an option, a count) as given; nothing for
// anything else.
std::optional<std::string> shownArgument(const std::string& argument);

// A read-only statement whose rows open into the data set itself.
class Query : public ClientDataSet {
public:
    explicit Query(Connection* connection = nullptr);
    Connection* connection = nullptr;

    void setSQL(const std::string& text);  // parses parameters; closes the query
    const std::string& sql() const;
    void setPlanning(Planning planning) { parsed_.planning = planning; }
    Parameters& parameters();
    Parameter& paramByName(const std::string& name) { return parameters().paramByName(name); }

    // Runs the statement; afterOpen fires; first row current. Subclasses may
    // fetch the rows as they are visited instead of all at once.
    virtual void open();
    void close() override;
    DataPacket packet() const { return data(); }  // the provider's packet

private:
    ParsedStatement parsed_;
    Parameters params_;
};

// An insert, update or delete.
class Command {
public:
    explicit Command(Connection* connection = nullptr);
    Connection* connection = nullptr;
    std::string name;
    void setCommandText(const std::string& text);
    const std::string& commandText() const;
    void setPlanning(Planning planning) { parsed_.planning = planning; }
    Parameters& parameters();
    Parameter& paramByName(const std::string& name) { return parameters().paramByName(name); }
    int64_t execute();  // rows affected; unset parameters are bound as null

private:
    ParsedStatement parsed_;
    Parameters params_;
};

class StoredProc {
public:
    explicit StoredProc(Connection* connection = nullptr);
    Connection* connection = nullptr;
    std::string procedureName;
    Parameters& parameters();  // add names with parameters().setNames({...})
    Parameter& paramByName(const std::string& name) { return parameters().paramByName(name); }
    void execProc();

private:
    Parameters params_;
};

}  // namespace platform::db
