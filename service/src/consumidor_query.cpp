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

Parameter textParam(std::string name, std::string value) {
    Parameter p;
    p.name = std::move(name);
    p.setAsString(std::move(value));
    return p;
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

// Above every character: texts that start with a prefix sort below prefix + this.
const std::string kTop = "\xF4\x8F\xBF\xBF";  // U+10FFFF

}  // namespace

ConsumidorQuery::ConsumidorQuery(platform::db::Connection* connection) : Query(connection) {}

std::string ConsumidorQuery::collate() const {
    return connection && connection->connected() &&
                   connection->engine() == platform::db::Engine::PostgreSQL
               ? " COLLATE \"C\""
               : "";
}

// ---------------------------------------------------------------- plans

ConsumidorQuery::Plan ConsumidorQuery::wholeList() const {
    Plan p;
    p.order = {"Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
    p.keyFields = {"CDCLIENTE", "CDCONSUMIDOR"};
    return p;
}

std::optional<ConsumidorQuery::Plan> ConsumidorQuery::indexedPlan(const std::string& filterText) const {
    std::vector<FieldDef> defs = const_cast<ConsumidorQuery*>(this)->openFields();
    auto expr = platform::parseFilter(filterText, defs);  // a bad text fails here, as on any data set
    const FilterTerm root = platform::filterTerms(*expr);
    Plan p = wholeList();
    int n = 0;
    // The filter as SQL, or false when some part of it must be evaluated in memory.
    std::function<bool(const FilterTerm&, std::string&)> sql = [&](const FilterTerm& t, std::string& out) {
        switch (t.kind) {
            case FilterTerm::Kind::And:
            case FilterTerm::Kind::Or: {
                std::string joined;
                for (const FilterTerm& c : t.children) {
                    std::string part;
                    if (!sql(c, part)) return false;
                    if (!joined.empty()) joined += t.kind == FilterTerm::Kind::And ? " AND " : " OR ";
                    joined += part;
                }
                out = "(" + joined + ")";
                return true;
            }
            case FilterTerm::Kind::Compare: {
                if (t.op != FilterTerm::Op::Equal || !t.comparedAsText || t.field < 0 ||
                    t.literal.isEmpty())
                    return false;
                const char* column = indexedColumn(defs[static_cast<size_t>(t.field)].name);
                if (!column || defs[static_cast<size_t>(t.field)].type != platform::FieldType::String)
                    return false;
                const std::string name = "P_Q_F" + std::to_string(n++);
                p.params.push_back(textParam(name, t.literal.asString()));
                out = std::string("Q.") + column + " = :" + name;
                return true;
            }
            default: return false;
        }
    };
    if (root.kind == FilterTerm::Kind::Accept) return p;  // every row
    std::string where;
    if (!sql(root, where)) return std::nullopt;
    p.where = where;
    return p;
}

ConsumidorQuery::Plan ConsumidorQuery::narrowPlan(const std::string& text) const {
    Plan p;
    const std::string c = collate();
    if (auto digits = typedNumber(text)) {
        p.where = "Q.NRTELECONS >= :P_Q_DE";
        p.params.push_back(textParam("P_Q_DE", *digits));
        if (auto above = nextDigitPrefix(*digits)) {
            p.where += " AND Q.NRTELECONS < :P_Q_ATE";
            p.params.push_back(textParam("P_Q_ATE", *above));
        }
        p.order = {"Q.NRTELECONS", "Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
        p.keyFields = {"NRTELECONS", "CDCLIENTE", "CDCONSUMIDOR"};
    } else {
        // The database's own upper case on both sides, so that both agree on every letter.
        const std::string nome = "UPPER(Q.NMCONSUMIDOR)" + c;
        p.where = nome + " >= UPPER(:P_Q_NOME) AND " + nome + " < (UPPER(:P_Q_NOME) || :P_Q_TOPO)";
        p.params.push_back(textParam("P_Q_NOME", text));
        p.params.push_back(textParam("P_Q_TOPO", kTop));
        p.order = {nome, "Q.CDCLIENTE", "Q.CDCONSUMIDOR"};
        p.keyFields = {"NMCONSUMIDOR", "CDCLIENTE", "CDCONSUMIDOR"};
        p.keyWrap = "UPPER";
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

std::vector<Row> ConsumidorQuery::fetchPage(const Plan& plan, const Row* after, int limit) {
    std::vector<Parameter> params = baseParams_;
    params.insert(params.end(), plan.params.begin(), plan.params.end());
    std::string where = plan.where;
    if (after) {
        // Keyset continuation: the rows after the last one held, in the plan's order.
        std::string left, right;
        for (size_t i = 0; i < plan.keyFields.size(); ++i) {
            const std::string name = "P_Q_K" + std::to_string(i);
            const int f = fieldByName(plan.keyFields[i]).index();
            params.push_back(textParam(name, (*after)[static_cast<size_t>(f)].asString()));
            if (i) left += ", ", right += ", ";
            left += plan.order[i];
            right += i == 0 && !plan.keyWrap.empty() ? plan.keyWrap + "(:" + name + ")" : ":" + name;
        }
        const std::string cond = "(" + left + ") > (" + right + ")";
        where = where.empty() ? cond : where + " AND " + cond;
    }
    std::string order;
    for (const std::string& o : plan.order) order += (order.empty() ? "" : ", ") + o;
    std::string text = "SELECT * FROM (" + sql() + ") Q";
    if (!where.empty()) text += " WHERE " + where;
    text += " ORDER BY " + order;
    if (limit > 0) text += " LIMIT " + std::to_string(limit);
    if (!connection) throw platform::db::EDatabaseError("Query '" + name + "' has no connection");
    platform::db::ResultSet rs = connection->query(text, params);
    if (!active()) {
        // The first page also gives the fields; declared fields keep their labels.
        for (FieldDef& f : rs.fields) {
            for (const FieldDef& d : fieldDefs()) {
                if (platform::utf8::equalsIgnoreCase(d.name, f.name)) {
                    f.displayLabel = d.displayLabel;
                    f.visible = d.visible;
                    break;
                }
            }
        }
        setData(platform::DataPacket(std::move(rs.fields), {}));
    }
    return std::move(rs.rows);
}

void ConsumidorQuery::start(Plan plan, Mode mode) {
    std::vector<Row> rows = fetchPage(plan, nullptr, kPageRows);
    plan_ = std::move(plan);
    mode_ = mode;
    count_.reset();
    exhausted_ = static_cast<int>(rows.size()) < kPageRows;
    replaceRows(std::move(rows));
}

bool ConsumidorQuery::fetchPageMore() {
    if (exhausted_ || !active()) return false;
    const int held = heldRowCount();
    if (held == 0) {
        exhausted_ = true;
        return false;
    }
    const Row last = heldRow(held - 1);
    std::vector<Row> rows = fetchPage(plan_, &last, kPageRows);
    exhausted_ = static_cast<int>(rows.size()) < kPageRows;
    const bool any = !rows.empty();
    appendRows(std::move(rows));
    return any;
}

void ConsumidorQuery::fetchAll() {
    if (exhausted_ || !active()) return;
    const Row* lastPtr = nullptr;
    Row last;
    if (heldRowCount() > 0) {
        last = heldRow(heldRowCount() - 1);
        lastPtr = &last;
    }
    appendRows(fetchPage(plan_, lastPtr, 0));
    exhausted_ = true;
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
    start(wholeList(), Mode::WholeList);
    if (wasFiltered) setFiltered(true);  // an open with the filter on selects at once
}

void ConsumidorQuery::close() {
    mode_ = Mode::Closed;
    exhausted_ = true;
    count_.reset();
    Query::close();
}

// ---------------------------------------------------------------- cursor

void ConsumidorQuery::next() {
    if (mode_ != Mode::Closed) ensureRows(recNo() + 1);
    ClientDataSet::next();
}

void ConsumidorQuery::last() {
    if (mode_ != Mode::Closed) fetchAll();
    ClientDataSet::last();
}

int ConsumidorQuery::recordCount() const {
    if (mode_ == Mode::Closed || exhausted_) return ClientDataSet::recordCount();
    if (!count_) {
        std::vector<Parameter> params = baseParams_;
        params.insert(params.end(), plan_.params.begin(), plan_.params.end());
        std::string text = "SELECT COUNT(*) FROM (" + sql() + ") Q";
        if (!plan_.where.empty()) text += " WHERE " + plan_.where;
        platform::db::ResultSet rs = connection->query(text, params);
        count_ = rs.rows.empty() ? 0 : static_cast<int>(rs.rows[0][0].asInteger());
    }
    return *count_;
}

void ConsumidorQuery::setRecNo(int n) {
    if (mode_ != Mode::Closed) ensureRows(n);
    ClientDataSet::setRecNo(n);
}

Variant ConsumidorQuery::valueAt(int row, int fieldIndex) const {
    // Held rows are a cache of the list: reading one further fetches up to it.
    if (mode_ != Mode::Closed) const_cast<ConsumidorQuery*>(this)->ensureRows(row + 1);
    return ClientDataSet::valueAt(row, fieldIndex);
}

bool ConsumidorQuery::locate(const std::string& keyFields, const Variant& values,
                             platform::LocateOptions options) {
    if (mode_ != Mode::Closed) fetchAll();  // the first match of the whole selection
    return ClientDataSet::locate(keyFields, values, options);
}

// ---------------------------------------------------------------- filter

void ConsumidorQuery::setFilter(const std::string& text) {
    if (mode_ == Mode::Closed || !filtered()) {
        ClientDataSet::setFilter(text);
        return;
    }
    if (auto plan = indexedPlan(text)) {  // parses first: a bad text changes nothing
        start(std::move(*plan), Mode::Indexed);
    } else {
        start(wholeList(), Mode::InMemory);
        fetchAll();
    }
    ClientDataSet::setFilter(text);
}

void ConsumidorQuery::setFiltered(bool on) {
    if (mode_ == Mode::Closed || on == filtered()) {
        ClientDataSet::setFiltered(on);
        return;
    }
    if (on) {
        if (auto plan = indexedPlan(filter())) {
            start(std::move(*plan), Mode::Indexed);
        } else {
            start(wholeList(), Mode::InMemory);
            fetchAll();
        }
    } else {
        start(wholeList(), Mode::WholeList);
    }
    ClientDataSet::setFiltered(on);
}

// ---------------------------------------------------------------- paging for search screens

int ConsumidorQuery::fetchedCount() const { return ClientDataSet::recordCount(); }

bool ConsumidorQuery::canFetchMore() const { return mode_ != Mode::Closed && !exhausted_; }

int ConsumidorQuery::fetchMore() {
    const int before = ClientDataSet::recordCount();
    fetchPageMore();
    return ClientDataSet::recordCount() - before;
}

void ConsumidorQuery::narrow(const std::string& text) {
    if (mode_ == Mode::Closed) return;
    if (filtered()) ClientDataSet::setFiltered(false);
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
    if (blank) start(wholeList(), Mode::WholeList);
    else start(narrowPlan(text), Mode::Narrowed);
    first();
}

}  // namespace service
