/*
 * Reads and writes operators, their rights and their password hashes. A right is a row that pairs
 * an operator with an access code, so checking one means asking whether the row exists.
 * Authorising tests the password first and the right second. Both writers check the password's
 * length and hash it before they change a table.
 */
#include "app/access/operators.h"

#include "app/access/password_hash.h"

namespace app::access {

using platform::db::Connection;
using platform::db::Parameter;

// Inactive operators are found too, with active false. The hash stays here; callers learn just
// whether there is one.
std::optional<Operator> findOperator(Connection& db, const std::string& code) {
    const platform::db::ResultSet rs =
        db.query("SELECT CDOPERADOR, NMOPERADOR, IDATIVO, DSSENHAHASH FROM OPERADOR"
                 " WHERE CDOPERADOR = :P_CDOPERADOR",
                 {Parameter::text("P_CDOPERADOR", code)});
    if (rs.rows.empty()) return std::nullopt;
    const platform::Row& r = rs.rows.front();
    return Operator{r[0].asString(), r[1].asString(), r[2].asString() == "S",
                    !r[3].asString().empty()};
}

// An unknown code, an inactive operator and a missing right all give no row. Setting IDATIVO to
// other than 'S' therefore suspends an operator's rights without deleting them.
bool hasRight(Connection& db, const std::string& code, int accessCode) {
    const platform::db::ResultSet rs =
        db.query("SELECT 1 FROM OPERADOR O JOIN OPERADORACESSO A ON A.CDOPERADOR = O.CDOPERADOR"
                 " WHERE O.CDOPERADOR = :P_CDOPERADOR AND O.IDATIVO = 'S' AND A.CDACESSO = :P_CDACESSO",
                 {Parameter::text("P_CDOPERADOR", code), Parameter::integer("P_CDACESSO", accessCode)});
    return !rs.rows.empty();
}

Authorisation authorise(Connection& db, const std::string& code, const std::string& password,
                        int accessCode) {
    const platform::db::ResultSet rs =
        db.query("SELECT DSSENHAHASH FROM OPERADOR WHERE CDOPERADOR = :P_CDOPERADOR AND IDATIVO = 'S'",
                 {Parameter::text("P_CDOPERADOR", code)});
    // An unknown or inactive operator yields an empty hash, as does one without a password.
    // verifyPassword turns that down, so these cases end like a wrong password.
    const std::string hash = rs.rows.empty() ? std::string() : rs.rows.front()[0].asString();
    if (!verifyPassword(hash, password)) return Authorisation::BadCredentials;
    // NoRight is reported only after the right password was given.
    return hasRight(db, code, accessCode) ? Authorisation::Granted : Authorisation::NoRight;
}

namespace {

void checkPassword(const std::string& password) {
    if (password.size() < kMinPasswordLength)
        throw OperatorError("A senha deve ter pelo menos " + std::to_string(kMinPasswordLength) +
                            " caracteres.");
}

}  // namespace

void setOperatorPassword(Connection& db, const std::string& code, const std::string& password) {
    checkPassword(password);
    const int64_t changed =
        db.execute("UPDATE OPERADOR SET DSSENHAHASH = :P_DSSENHAHASH WHERE CDOPERADOR = :P_CDOPERADOR",
                   {Parameter::text("P_DSSENHAHASH", hashPassword(password)),
                    Parameter::text("P_CDOPERADOR", code)});
    // No row changed means that no operator has this code.
    if (changed == 0) throw OperatorError("O operador " + code + " não existe.");
}

void addOperator(Connection& db, const Operator& op, const std::string& password,
                 const std::vector<int>& accessCodes) {
    // Stays null without a password. Such an operator can still use rights at the till but cannot
    // authorise for others.
    Parameter hash = Parameter::null("P_DSSENHAHASH");
    if (!password.empty()) {
        checkPassword(password);
        hash = Parameter::text("P_DSSENHAHASH", hashPassword(password));
    }
    // Opened after the slow hashing, so the transaction stays short. The operator and the rights
    // are committed together; an insert that throws on the way skips the commit.
    platform::db::Transaction transaction(db);
    db.execute("INSERT INTO OPERADOR (CDOPERADOR, NMOPERADOR, DSSENHAHASH, IDATIVO)"
               " VALUES (:P_CDOPERADOR, :P_NMOPERADOR, :P_DSSENHAHASH, :P_IDATIVO)",
               {Parameter::text("P_CDOPERADOR", op.code), Parameter::text("P_NMOPERADOR", op.name),
                hash, Parameter::text("P_IDATIVO", op.active ? "S" : "N")});
    for (int accessCode : accessCodes)
        db.execute("INSERT INTO OPERADORACESSO (CDOPERADOR, CDACESSO) VALUES (:P_CDOPERADOR, :P_CDACESSO)",
                   {Parameter::text("P_CDOPERADOR", op.code),
                    Parameter::integer("P_CDACESSO", accessCode)});
    transaction.commit();
}

}  // namespace app::access
