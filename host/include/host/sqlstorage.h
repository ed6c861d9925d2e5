#pragma once
// A dialect store: one statement text per database engine, bound to one query
// (its SQL), one update command or one insert command. apply() puts the text
// of the engine in use into the bound statements.
//
// Engines are keyed by name: "SQLITE", "POSTGRESQL", and later "ORACLE" and
// "MSSQL" with their drivers.
#include <map>
#include <string>

#include "platform/db/database.h"

namespace host {

class TADOSqlStorage {
public:
    enum class Role { QuerySQL, UpdateCommand, InsertCommand };

    explicit TADOSqlStorage(std::string name = {}) : name(std::move(name)) {}

    std::string name;  // for messages, e.g. "assHistoricoPed"

    // The bound statements (not owned; any may be empty).
    platform::db::Query* ADOQuery = nullptr;
    platform::db::Command* ADOCmdUpdate = nullptr;
    platform::db::Command* ADOCmdInsert = nullptr;

    // The text of one role for one engine (engine names compare without case).
    void setText(const std::string& engine, Role role, std::string text);
    void setSQL(const std::string& engine, std::string text) {
        setText(engine, Role::QuerySQL, std::move(text));
    }
    void setUpdateCmd(const std::string& engine, std::string text) {
        setText(engine, Role::UpdateCommand, std::move(text));
    }
    void setInsertCmd(const std::string& engine, std::string text) {
        setText(engine, Role::InsertCommand, std::move(text));
    }
    // nullptr when there is none.
    const std::string* text(const std::string& engine, Role role) const;

    // Puts the engine's text of each bound role into its statement. A bound
    // role without a text for the engine, or a store bound to nothing, is an
    // EDatabaseError naming the store, the role and the engine; nothing is
    // changed then.
    void apply(const std::string& engine);
    void apply(platform::db::Engine engine) { apply(platform::db::engineName(engine)); }

private:
    std::map<std::pair<std::string, Role>, std::string> texts_;
};

}  // namespace host
