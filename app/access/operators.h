#pragma once
// The host's operators and their rights (tables OPERADOR and OPERADORACESSO,
// docs/host-tables.md).
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace app::access {

struct Operator {
    std::string code;  // CDOPERADOR
    std::string name;  // NMOPERADOR
    bool active = false;
    bool hasPassword = false;
};

// A request about operators that cannot be carried out; what() is the
// sentence for the person at the till or the tool.
class OperatorError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The shortest password the host takes.
constexpr size_t kMinPasswordLength = 4;

std::optional<Operator> findOperator(platform::db::Connection& db, const std::string& code);

// True when the operator is active and holds the access code.
bool hasRight(platform::db::Connection& db, const std::string& code, int accessCode);

// How an operator's code and password answered a request for an access code.
enum class Authorisation {
    Granted,         // the password is right and the operator holds the code
    BadCredentials,  // no such active operator, no password set, or a wrong password
    NoRight,         // right password, but the operator lacks the code
};
Authorisation authorise(platform::db::Connection& db, const std::string& code,
                        const std::string& password, int accessCode);

// Sets the operator's password (stored as its hash). OperatorError for an
// unknown operator or a password shorter than kMinPasswordLength.
void setOperatorPassword(platform::db::Connection& db, const std::string& code,
                         const std::string& password);

// Adds an operator, with a password (hashed; empty: none) and the given rights.
void addOperator(platform::db::Connection& db, const Operator& op, const std::string& password,
                 const std::vector<int>& accessCodes);

}  // namespace app::access
