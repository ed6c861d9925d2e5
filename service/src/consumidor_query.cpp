// The consumer list that fetches only what is visited or selected; see the header.
#include "service/consumidor_query.h"

#include <algorithm>
#include <functional>

#include "platform/data/filter.h"
#include "platform/data/utf8.h"

namespace service {

using platform::FieldDef;
using platform::FilterTerm;
using platform::Row;
using platform::Variant;
using platform::db::Parameter;

namespace {

// Columns whose equalities go to the database: the telephones of the
// identification and the consumer and client codes of its fallback, all
// texts with an index behind them.
constexpr const char* kIndexedColumns[] = {"NRTELECONS", "NRTELE2CONS", "NRCELULARCONS",
                                           "CDCONSUMIDOR", "CDCLIENTE"};

const char* indexedColumn(const std::string& field) {
    for (const char* c : kIndexedColumns)
        if (platform::utf8::equalsIgnoreCase(field, c)) return c;
    return nullptr;
}

// A typed number: digits, maybe written with the telephone mask's signs.
std::optional<std::string> typedNumber(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
        else if (c != '(' && c != ')' && c != '-' && c != ' ') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    return digits;
}

// The first digit text after every text that starts with `digits`: the last
// digit that is not a 9 goes up by one and what follows it is dropped; none for all nines.
std::optional<std::string> nextDigitPrefix(std::string digits) {
    while (!digits.empty() && digits.back() == '9') digits.pop_back();
    if (digits.empty()) return std::nullopt;
    ++digits.back();
    return digits;
}

// The items separated by commas, as a column or key list.
std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Above every character: texts that start with a prefix sort below prefix + this.
const std::string kTop = "\xF4\x8F\xBF\xBF";  // U+10FFFF

// The list's statements are kept prepared, so PostgreSQL may run them with one
// generic plan for every value: their shapes (candidate keys first, then the
// list's row by its key) keep that plan on the indexes (docs/consumer-lookup.md).
platform::db::ParsedStatement listStatement(const std::string& text) {
    return platform::db::parseStatement(text, platform::db::Planning::Kept);
}

}  // namespace

bool failedOpenLeavesEmpty(const std::exception& e) {
    const auto* db = dynamic_cast<const platform::db::EDatabaseError*>(&e);
    return !db || db->failure() == platform::db::Failure::Statement;
}

ConsumidorQuery::ConsumidorQuery(platform::db::Connection* connection) : Query(connection) {}

std::string ConsumidorQuery::collate() const {
    // The engine of a link lost too: the next statement connects to it again.
    return connection && connection->engine() == platform::db::Engine::PostgreSQL
               ? " COLLATE \"C\""
               : "";
}

// ---------------------------------------------------------------- plans

ConsumidorQuery::Plan ConsumidorQuery::wholeList() const {
    Plan p;
    p.order = {"Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
    p.keyOrder = {"CDCLIENTE", "CDCONSUMIDOR"};
    return p;
}

std::optional<ConsumidorQuery::Plan> ConsumidorQuery::indexedPlan(const std::string& filterText) const {
    return indexedPlan(filterText, const_cast<ConsumidorQuery*>(this)->openFields());
}

std::optional<ConsumidorQuery::Plan> ConsumidorQuery::indexedPlan(const std::string& filterText,
                                                                  const std::vector<FieldDef>& defs) const {
    auto expr = platform::parseFilter(filterText, defs);  // a bad text fails here, as on any data set
    const FilterTerm root = platform::filterTerms(*expr);
    if (root.kind == FilterTerm::Kind::Accept) return wholeList();  // every row
    Plan p = wholeList();
    p.paged = false;
    int n = 0;
    // The filter as SQL on the list's columns and on the consumer table's, or
    // false when some part of it must be evaluated in memory.
    std::function<bool(const FilterTerm&, std::string&, std::string&)> sql =
        [&](const FilterTerm& t, std::string& lista, std::string& tabela) {
            switch (t.kind) {
                case FilterTerm::Kind::And:
                case FilterTerm::Kind::Or: {
                    const char* op = t.kind == FilterTerm::Kind::And ? " AND " : " OR ";
                    std::string l, k;
                    for (const FilterTerm& c : t.children) {
                        std::string pl, pk;
                        if (!sql(c, pl, pk)) return false;
                        l += (l.empty() ? "" : op) + pl;
                        k += (k.empty() ? "" : op) + pk;
                    }
                    lista = "(" + l + ")";
                    tabela = "(" + k + ")";
                    return true;
                }
                case FilterTerm::Kind::Compare: {
                    if (t.op != FilterTerm::Op::Equal || !t.comparedAsText || t.field < 0 ||
                        t.literal.isEmpty())
                        return false;
                    const FieldDef& f = defs[static_cast<size_t>(t.field)];
                    const char* column = indexedColumn(f.name);
                    if (!column || f.type != platform::FieldType::String) return false;
                    const std::string name = "P_Q_F" + std::to_string(n++);
                    p.params.push_back(Parameter::text(name, t.literal.asString()));
                    lista = std::string("Q.") + column + " = :" + name;
                    tabela = std::string(column) + " = :" + name;
                    return true;
                }
                default: return false;
            }
        };
    if (!sql(root, p.where, p.candidates)) return std::nullopt;
    return p;
}

ConsumidorQuery::Plan ConsumidorQuery::narrowPlan(const std::string& text) const {
    Plan p;
    const std::string c = collate();
    if (auto digits = typedNumber(text)) {
        p.candidates = "NRTELECONS >= :P_Q_DE";
        p.params.push_back(Parameter::text("P_Q_DE", *digits));
        if (auto above = nextDigitPrefix(*digits)) {
            p.candidatesEnd = "Q_K0 < :P_Q_ATE";
            p.params.push_back(Parameter::text("P_Q_ATE", *above));
        }
        p.order = {"Q.NRTELECONS", "Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
        p.keyOrder = {"NRTELECONS", "CDCLIENTE", "CDCONSUMIDOR"};
    } else {
        // The database's own upper case on both sides, so that both agree on every letter.
        const std::string nome = "UPPER(NMCONSUMIDOR)" + c;
        p.candidates = nome + " >= UPPER(:P_Q_NOME)";
        p.candidatesEnd = "Q_K0" + c + " < (UPPER(:P_Q_NOME) || :P_Q_TOPO)";
        p.params.push_back(Parameter::text("P_Q_NOME", text));
        p.params.push_back(Parameter::text("P_Q_TOPO", kTop));
        p.order = {"UPPER(Q.NMCONSUMIDOR)" + c, "Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
        p.keyOrder = {nome, "CDCLIENTE", "CDCONSUMIDOR"};
    }
    return p;
}

// ---------------------------------------------------------------- fetching

std::vector<FieldDef> ConsumidorQuery::openFields() {
    std::vector<FieldDef> defs;
    for (platform::Field* f : fields())
        defs.push_back(FieldDef{f->fieldName(), f->dataType(), f->size(), f->displayLabel(), f->visible()});
    return defs;
}

// The consumer and client the list was opened for ("T": any), as conditions on
// the consumer table, so that candidates come from them only.
std::string ConsumidorQuery::restriction() const {
    std::string out;
    for (const auto& [param, column] : {std::pair{"P_CDCLIENTE", "CDCLIENTE"}, std::pair{"P_CDCONSUMIDOR", "CDCONSUMIDOR"}}) {
        for (const Parameter& p : baseParams_) {
            if (p.name == param && !p.value.isEmpty() && p.value.asString() != "T")
                out += std::string(out.empty() ? "" : " AND ") + column + " = :" + param;
        }
    }
    return out;
}

// The candidates of a page: the sort keys (or only the consumer's key) of the
// consumers in `window`, in the plan's order, at most as many as `limit` says.
// A narrowed range takes its page from the range's start and drops what lies
// past its end afterwards: the page reads at most its own rows on every plan,
// where a bounded range may be planned to read the whole range and sort it.
std::string ConsumidorQuery::pageKeys(const Plan& plan, const std::string& window, const std::string& limit,
                                      bool consumerKeyOnly) {
    const std::string where = window.empty() ? "" : " WHERE " + window;
    // Only paged plans have an end, and their pages always have a limit.
    if (plan.candidatesEnd.empty()) {
        const std::string cols =
            consumerKeyOnly ? "CDCLIENTE, CDCONSUMIDOR" : joined(plan.keyOrder);
        return "SELECT " + cols + " FROM CONSUMIDOR" + where + limit;
    }
    std::vector<std::string> inner, outer;
    for (size_t i = 0; i < plan.keyOrder.size(); ++i) {
        const std::string alias = "Q_K" + std::to_string(i);
        inner.push_back(plan.keyOrder[i] + " AS " + alias);
        outer.push_back(alias);
    }
    // keyOrder ends with the consumer's key (client, consumer).
    const size_t n = outer.size();
    const std::string cols =
        consumerKeyOnly ? outer[n - 2] + " AS CDCLIENTE, " + outer[n - 1] + " AS CDCONSUMIDOR"
                        : joined(outer);
    return "SELECT " + cols + " FROM (SELECT " + joined(inner) + " FROM CONSUMIDOR" + where +
           limit + ") W WHERE " + plan.candidatesEnd + " ORDER BY " + joined(outer);
}

std::vector<Parameter> ConsumidorQuery::allParams(const Plan& plan) const {
    std::vector<Parameter> params = baseParams_;
    params.insert(params.end(), plan.params.begin(), plan.params.end());
    return params;
}

std::vector<Row> ConsumidorQuery::fetchRows(bool firstPage, int pageRows) {
    if (!connection) throw platform::db::EDatabaseError("Query '" + name + "' has no connection");
    if (firstPage) lastKey_.clear();
    const Plan& plan = plan_;
    std::string candidates = plan.candidates;
    const std::string own = restriction();
    if (!own.empty()) candidates = candidates.empty() ? own : candidates + " AND " + own;
    std::vector<Row> rows;
    bool first = true;
    // Windows of candidates until one gives rows (the list's own conditions may leave some out).
    while (first || (rows.empty() && !exhausted_)) {
        first = false;
        std::vector<Parameter> params = allParams(plan);
        std::string window = candidates;
        std::string limit;
        if (plan.paged) {
            if (!lastKey_.empty()) {
                std::string right;
                for (size_t i = 0; i < lastKey_.size(); ++i) {
                    const std::string n = "P_Q_K" + std::to_string(i);
                    Parameter k = Parameter::text(n, lastKey_[i].asString());
                    params.push_back(k);
                    right += (i ? ", :" : ":") + n;
                }
                const std::string after = "(" + joined(plan.keyOrder) + ") > (" + right + ")";
                window = window.empty() ? after : window + " AND " + after;
            }
            limit = " ORDER BY " + joined(plan.keyOrder) + " LIMIT " + std::to_string(pageRows);
            const platform::db::ResultSet keys =
                connection->query(listStatement(pageKeys(plan, window, limit, false)), params);
            exhausted_ = static_cast<int>(keys.rows.size()) < pageRows;
            if (keys.rows.empty() && active()) break;  // (a list not open yet still needs its fields)
            if (!keys.rows.empty()) lastKey_ = keys.rows.back();
        } else {
            exhausted_ = true;
        }
        const std::string keys = pageKeys(plan, window, limit, true);
        std::string text;
        if (connection->engine() == platform::db::Engine::PostgreSQL) {
            // The list's statement once per candidate, by its key: left to
            // itself the planner joins the whole list to the candidates.
            text = "SELECT Q.* FROM (" + keys + ") K CROSS JOIN LATERAL (SELECT * FROM (" + sql() +
                   ") Q0 WHERE Q0.CDCLIENTE = K.CDCLIENTE AND Q0.CDCONSUMIDOR = K.CDCONSUMIDOR"
                   " OFFSET 0) Q";
            if (!plan.where.empty()) text += " WHERE " + plan.where;
        } else {
            text = "SELECT * FROM (" + sql() + ") Q WHERE ";
            if (!plan.where.empty()) text += plan.where + " AND ";
            text += "(Q.CDCLIENTE, Q.CDCONSUMIDOR) IN (" + keys + ")";
        }
        text += " ORDER BY " + joined(plan.order);
        lastStatement_ = {text, params};
        platform::db::ResultSet rs = connection->query(listStatement(text), params);
        // The first rows also give the fields (declared fields keep their labels).
        if (!active()) {
            openedFields_ = rs.fields;
            setData(platform::DataPacket(std::move(rs.fields), {}));
        }
        for (Row& r : rs.rows) rows.push_back(std::move(r));
    }
    return rows;
}

void ConsumidorQuery::start(Plan plan, Mode mode, int firstRows) {
    Plan old = std::move(plan_);
    plan_ = std::move(plan);
    pending_ = false;
    try {
        std::vector<Row> rows = fetchRows(true, firstRows);
        mode_ = mode;
        replaceRows(std::move(rows));
        openDeferred_ = false;
    } catch (const std::exception& e) {
        plan_ = std::move(old);
        if (!openDeferred_ || !failedOpenLeavesEmpty(e)) throw;
        // The first statement of a deferred open failed: that is the open's
        // failure, and the list is left as the data service leaves a list whose
        // open failed, open and empty.
        openDeferred_ = false;
        mode_ = Mode::Closed;
        exhausted_ = true;
        replaceRows({});
    } catch (...) {
        plan_ = std::move(old);
        throw;
    }
}

bool ConsumidorQuery::fetchPageMore() {
    if (exhausted_ || !active()) return false;
    std::vector<Row> rows = fetchRows(false, kPageRows);
    const bool any = !rows.empty();
    appendRows(std::move(rows));
    return any;
}

void ConsumidorQuery::fetchAll() {
    while (fetchPageMore()) {
    }
}

void ConsumidorQuery::ensureRows(int count) {
    while (!exhausted_ && ClientDataSet::recordCount() < count) fetchPageMore();
}

// ---------------------------------------------------------------- opening

void ConsumidorQuery::open() {
    if (active()) return;
    // The values are kept: every page runs the statement with them again.
    baseParams_ = parameters().list();
    parameters().clearValues();
    const bool wasFiltered = filtered();
    ClientDataSet::setFiltered(false);
    // Reopened with the filter on (each identification reopens the list): the
    // filtered rows, on the fields of the last open of the same statement, are
    // read only when looked at or refiltered, and a failure shows there (see
    // start()). Any other open runs the statement, so that it fails here.
    std::optional<Plan> plan;
    if (wasFiltered && lastSql_ == sql() && !lastFields_.empty() && !openedFields_.empty()) {
        try {
            plan = indexedPlan(filter(), lastFields_);
        } catch (const platform::EFilterError&) {
            plan.reset();  // decided below, on the fields of this open
        }
    }
    if (plan) {
        // Nothing is run yet: the identification sets its own filter at once,
        // and the previous caller's rows would only be thrown away. The first
        // look at the rows, or the next filter, runs the statement.
        const Mode m = plan->paged ? Mode::WholeList : Mode::Indexed;
        setData(platform::DataPacket(openedFields_, {}));
        defer(std::move(*plan), m);
        openDeferred_ = true;
        ClientDataSet::setFiltered(true);
    } else {
        start(wholeList(), Mode::WholeList);
        if (wasFiltered) setFiltered(true);  // an open with the filter on selects at once
    }
    lastSql_ = sql();
    lastFields_ = openFields();
}

void ConsumidorQuery::close() {
    mode_ = Mode::Closed;
    pending_ = false;
    openDeferred_ = false;
    exhausted_ = true;
    lastKey_.clear();
    Query::close();
}

void ConsumidorQuery::defer(Plan plan, Mode mode) {
    plan_ = std::move(plan);
    mode_ = mode;
    pending_ = true;
    exhausted_ = false;
    lastKey_.clear();
    replaceRows({});
}

void ConsumidorQuery::materialize() const {
    if (!pending_) return;
    auto* self = const_cast<ConsumidorQuery*>(this);
    self->pending_ = false;
    Plan plan = plan_;
    self->start(std::move(plan), mode_);
    if (mode_ == Mode::InMemory) self->fetchAll();
}

// ---------------------------------------------------------------- cursor

void ConsumidorQuery::first() {
    // Rows not read yet start on the first row anyway (the data service moves
    // to it after every open).
    if (pending_) return;
    ClientDataSet::first();
}

void ConsumidorQuery::next() {
    materialize();
    if (mode_ != Mode::Closed) ensureRows(recNo() + 1);
    ClientDataSet::next();
}

void ConsumidorQuery::last() {
    materialize();
    if (mode_ != Mode::Closed) fetchAll();
    ClientDataSet::last();
}

int ConsumidorQuery::recordCount() const {
    materialize();
    if (mode_ != Mode::Closed && !exhausted_ && ClientDataSet::recordCount() < kPageRows)
        const_cast<ConsumidorQuery*>(this)->ensureRows(kPageRows);
    return ClientDataSet::recordCount();
}

void ConsumidorQuery::setRecNo(int n) {
    materialize();
    if (mode_ != Mode::Closed) ensureRows(n);
    ClientDataSet::setRecNo(n);
}

Variant ConsumidorQuery::valueAt(int row, int fieldIndex) const {
    materialize();
    // Held rows are a cache of the list: reading one further fetches up to it.
    if (mode_ != Mode::Closed) const_cast<ConsumidorQuery*>(this)->ensureRows(row + 1);
    return ClientDataSet::valueAt(row, fieldIndex);
}

bool ConsumidorQuery::locate(const std::string& keyFields, const Variant& values,
                             platform::LocateOptions options) {
    materialize();
    if (mode_ != Mode::Closed) fetchAll();  // the first match of the whole selection
    return ClientDataSet::locate(keyFields, values, options);
}

// ---------------------------------------------------------------- filter

void ConsumidorQuery::select(const std::string& text) {
    if (auto plan = indexedPlan(text)) {  // parses first: a bad text changes nothing
        const Mode m = plan->paged ? Mode::WholeList : Mode::Indexed;
        start(std::move(*plan), m);
    } else {
        start(wholeList(), Mode::InMemory);
        fetchAll();
    }
}

void ConsumidorQuery::setFilter(const std::string& text) {
    if (mode_ == Mode::Closed || !filtered()) {
        ClientDataSet::setFilter(text);
        return;
    }
    select(text);
    ClientDataSet::setFilter(text);
}

void ConsumidorQuery::setFiltered(bool on) {
    if (mode_ == Mode::Closed || on == filtered()) {
        ClientDataSet::setFiltered(on);
        return;
    }
    if (on) {
        select(filter());
    } else {
        // The whole list, read when looked at: the identification switches the
        // filter off only to set the next one.
        defer(wholeList(), Mode::WholeList);
    }
    ClientDataSet::setFiltered(on);
}

// ---------------------------------------------------------------- paging for search screens

int ConsumidorQuery::fetchedCount() const {
    materialize();
    return ClientDataSet::recordCount();
}

bool ConsumidorQuery::canFetchMore() const { return mode_ != Mode::Closed && !exhausted_; }

int ConsumidorQuery::fetchMore() {
    materialize();
    const int before = ClientDataSet::recordCount();
    fetchPageMore();
    return ClientDataSet::recordCount() - before;
}

void ConsumidorQuery::narrow(const std::string& text) {
    if (mode_ == Mode::Closed) return;
    if (filtered()) ClientDataSet::setFiltered(false);
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
    // The attendant looks at what the typing selected: a page at once.
    if (blank) start(wholeList(), Mode::WholeList, kPageRows);
    else start(narrowPlan(text), Mode::Narrowed, kPageRows);
    first();
}

}  // namespace service
