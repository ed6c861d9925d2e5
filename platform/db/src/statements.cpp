// Parameters, Query, Command and StoredProc: the components over a Connection.
#include "db_internal.h"
#include "platform/db/database.h"

namespace platform::db {

// Turns SQL text and named values into calls on a Connection. Setting a text parses it and
// rebuilds the parameter list from the names found; the caller then fills the values by name, and
// open, execute or execProc hands statement and list to the connection. A guard clears the values
// when that call ends, by return or by exception, so they must be set again before each run.
// StoredProc parses no text and passes only its procedure name and list.
Parameter* Parameters::find(const std::string& name) {
    for (Parameter& p : params_)
        if (sameName(p.name, name)) return &p;
    return nullptr;
}

// The reference points into the vector, so it is no longer valid after setNames has replaced the
// list.
Parameter& Parameters::paramByName(const std::string& name) {
    if (Parameter* p = find(name)) return *p;
    throw EDatabaseError("parameter " + name + " not found");
}

// Rebuilds the list in the order of the names. A name already present keeps its value and bind
// kind but takes the new spelling; a new one starts as an empty Text parameter. The old list must
// stay whole until the loop ends, because find searches it.
void Parameters::setNames(const std::vector<std::string>& names) {
    std::vector<Parameter> next;
    next.reserve(names.size());
    for (const std::string& n : names) {
        if (Parameter* old = find(n)) {
            next.push_back(*old);
            next.back().name = n;
        } else {
            next.push_back(Parameter{n, Variant(), BindKind::Text});
        }
    }
    params_ = std::move(next);
}

void Parameters::clearValues() {
    for (Parameter& p : params_) p.clear();
}

namespace {

Connection& need(Connection* c, const std::string& what) {
    if (!c) throw EDatabaseError(what + ": no connection is assigned");
    return *c;
}

// Each execution consumes the values set for it, so a parameter that the next
// caller does not set is bound as null rather than with a stale value.
class ConsumeValues {
public:
    explicit ConsumeValues(Parameters& p) : p_(p) {}
    ~ConsumeValues() { p_.clearValues(); }
    ConsumeValues(const ConsumeValues&) = delete;
    ConsumeValues& operator=(const ConsumeValues&) = delete;

private:
    Parameters& p_;
};

}  // namespace

// ---------------------------------------------------------------- Query

Query::Query(Connection* c) : connection(c) {}

void Query::setSQL(const std::string& text) {
    // Rows of the previous statement must not stay open under the new text.
    close();
    parsed_ = parseStatement(text, parsed_.planning);
    params_.setNames(parsed_.names);
}

const std::string& Query::sql() const { return parsed_.text; }

Parameters& Query::parameters() { return params_; }

void Query::open() {
    if (active()) return;  // as a data set: opening an open query changes nothing
    // Made before need() runs, so the values are cleared even when no connection is assigned.
    ConsumeValues consume(params_);
    ResultSet rs = need(connection, name.empty() ? "Query" : name).query(parsed_, params_.list());
    // Declared fields keep their labels and visibility over every open.
    for (FieldDef& f : rs.fields) {
        for (const FieldDef& d : fieldDefs()) {
            if (sameName(d.name, f.name)) {
                f.displayLabel = d.displayLabel;
                f.visible = d.visible;
                break;
            }
        }
    }
    setData(DataPacket(std::move(rs.fields), std::move(rs.rows)));
}

void Query::close() { ClientDataSet::close(); }

// ---------------------------------------------------------------- Command

Command::Command(Connection* c) : connection(c) {}

void Command::setCommandText(const std::string& text) {
    parsed_ = parseStatement(text, parsed_.planning);
    params_.setNames(parsed_.names);
}

const std::string& Command::commandText() const { return parsed_.text; }

Parameters& Command::parameters() { return params_; }

int64_t Command::execute() {
    ConsumeValues consume(params_);
    return need(connection, name.empty() ? "Command" : name).execute(parsed_, params_.list());
}

// ---------------------------------------------------------------- StoredProc

StoredProc::StoredProc(Connection* c) : connection(c) {}

Parameters& StoredProc::parameters() { return params_; }

void StoredProc::execProc() {
    // Checked before the guard exists, so this error leaves the parameter values in place.
    if (procedureName.empty()) throw EDatabaseError("StoredProc: no procedure name is set");
    ConsumeValues consume(params_);
    need(connection, procedureName).callProcedure(procedureName, params_.list());
}

}  // namespace platform::db
