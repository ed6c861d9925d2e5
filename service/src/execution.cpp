// Running the registered statements and the failure texts of the result convention.
#include "service/execution.h"

#include "door_checks.h"
#include "host/conexao.h"

namespace service {

namespace {
void bind(platform::db::Parameters& params, const Values& values) {
    // Cleared first, so a parameter that `values` does not name cannot keep its value from the
    // previous run.
    params.clearValues();
    for (const platform::db::Parameter& v : values) {
        platform::db::Parameter& p = params.paramByName(v.name);
        p.value = v.value;
        p.kind = v.kind;
    }
}
}  // namespace

// The result stays open for the caller, and running the same query again closes it.
platform::db::Query& run(platform::db::Query& query, const Values& values) {
    query.close();
    bind(query.parameters(), values);
    query.open();
    return query;
}

int64_t run(platform::db::Command& command, const Values& values) {
    // Checked before binding, so a refused value throws with nothing executed; the other two
    // overloads make no such check.
    door::require(door::refusalOfValues(values));
    bind(command.parameters(), values);
    return command.execute();
}

void run(platform::db::StoredProc& procedure, const Values& values) {
    bind(procedure.parameters(), values);
    procedure.execProc();
}

std::string failureText(const std::exception& e, FailureText kind) {
    // Without rdmVendas there is no connection to compose from, so even Composed falls through to
    // the plain text.
    if (kind == FailureText::Composed && rdmVendas)
        return host::ADOExceptionMessage(e, rdmVendas->adcVendas, "");
    const std::string text = e.what();
    return text.empty() ? std::string("Falha sem descrição.") : text;
}

platform::Variant packetOf(platform::db::Query TrdmVendas::*query, const Values& values,
                           FailureText kind) {
    // instance() is called inside the lambda so that its failures also pass through guarded.
    return guarded([&] { return platform::Variant(run(instance().*query, values).packet()); },
                   kind);
}

}  // namespace service
