#pragma once
// One way to run a statement of the data service. run() binds the named
// values given (every other parameter of the statement is bound as null) and
// runs a registered statement; guarded() is the result convention around a
// function's body: what the body gives, or the failure text when anything in
// it fails. packetOf() is both for the usual query function:
//
//   Variant getSubGrProd(const std::string& cdProduto) {
//       return service::packetOf(&TrdmVendas::adqSubGrProd,
//                                {Parameter::text("P_CDPRODUTO", cdProduto)},
//                                service::FailureText::Composed);
//   }
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/data/variant.h"
#include "platform/db/database.h"
#include "service/rdmvendas.h"

namespace service {

// Named values for a statement's parameters.
using Values = std::vector<platform::db::Parameter>;

// Closes the query, binds the values and opens it; it stays open for the
// caller to read. A name the statement does not have is an error.
platform::db::Query& run(platform::db::Query& query, const Values& values);
// Runs an insert, update or delete; rows affected.
int64_t run(platform::db::Command& command, const Values& values);
// Calls the procedure with these arguments.
void run(platform::db::StoredProc& procedure, const Values& values);

// Which text a failure gives under the result convention.
enum class FailureText {
    Message,   // the failure's own message (never empty)
    Composed,  // the common library's text from the failure and the connection
};
std::string failureText(const std::exception& e, FailureText kind = FailureText::Message);

// The body's result, or the failure text when it throws.
template <typename Body>
platform::Variant guarded(Body&& body, FailureText kind = FailureText::Message) {
    try {
        return body();
    } catch (const std::exception& e) {
        return platform::Variant(failureText(e, kind));
    }
}

// The packet of a registered query run with these values, or the failure text.
platform::Variant packetOf(platform::db::Query TrdmVendas::*query, const Values& values,
                           FailureText kind = FailureText::Message);

}  // namespace service
