/*
 * Keeps SQL texts by engine and role and puts those of one engine into the bound query and
 * commands. Texts are stored with setText(); apply() then looks up every one it needs before it
 * changes anything, so a missing text leaves all statements as they were.
 */
#include "host/sqlstorage.h"

#include <vector>

namespace host {

using platform::db::EDatabaseError;

namespace {

// Makes engine names match in either case. Only a to z are changed, so the result does not depend
// on the locale.
std::string engineKey(const std::string& engine) {
    std::string k = engine;
    for (char& c : k)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return k;
}

const char* roleName(TADOSqlStorage::Role role) {
    switch (role) {
        case TADOSqlStorage::Role::QuerySQL: return "query SQL";
        case TADOSqlStorage::Role::UpdateCommand: return "update command";
        case TADOSqlStorage::Role::InsertCommand: return "insert command";
    }
    return "";
}

}  // namespace

void TADOSqlStorage::setText(const std::string& engine, Role role, std::string text) {
    texts_[{engineKey(engine), role}] = std::move(text);
}

// Null means that no text was stored, which differs from a stored empty text.
const std::string* TADOSqlStorage::text(const std::string& engine, Role role) const {
    auto it = texts_.find({engineKey(engine), role});
    return it == texts_.end() ? nullptr : &it->second;
}

void TADOSqlStorage::apply(const std::string& engine) {
    const std::string label = "dialect store " + (name.empty() ? std::string("(unnamed)") : name);
    struct Target {
        Role role;
        const std::string* text;
    };
    std::vector<Target> targets;
    // Only bound statements need a text: with just ADOQuery set, a missing insert text is no
    // error.
    auto want = [&](bool bound, Role role) {
        if (!bound) return;
        const std::string* t = text(engine, role);
        if (!t)
            throw EDatabaseError(label + " has no " + roleName(role) + " text for the " +
                                 engineKey(engine) + " database");
        targets.push_back({role, t});
    };
    want(ADOQuery != nullptr, Role::QuerySQL);
    want(ADOCmdUpdate != nullptr, Role::UpdateCommand);
    want(ADOCmdInsert != nullptr, Role::InsertCommand);
    // The list is empty only when none of the three statement pointers is set.
    if (targets.empty()) throw EDatabaseError(label + " is bound to no statement");
    // Every text was found: only now change the statements.
    for (const Target& t : targets) {
        switch (t.role) {
            case Role::QuerySQL: ADOQuery->setSQL(*t.text); break;
            case Role::UpdateCommand: ADOCmdUpdate->setCommandText(*t.text); break;
            case Role::InsertCommand: ADOCmdInsert->setCommandText(*t.text); break;
        }
    }
}

}  // namespace host
