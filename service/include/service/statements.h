#pragma once
// Statement texts live in the source file of the function that runs them. Each
// file registers its texts once, at namespace scope:
//
//   const service::StatementTexts textos{
//       {"adqEndeFili", "SELECT ..."},                       // every engine
//       {"adqTodosCons", "assTodosCons", sqliteText, pgText},  // one per engine
//   };
//
// TrdmVendas puts every registered text into the component of that name when
// it is created; a text with a dialect store goes into the store, which puts
// the text of the engine in use into its statement at every connect.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/db/database.h"

namespace service {

struct StatementText {
    // One text that every engine accepts.
    StatementText(std::string statement, std::string text);
    // One text per engine, held by the named dialect store.
    StatementText(std::string statement, std::string store, std::string sqlite,
                  std::string postgresql);

    std::string statement;  // component name, e.g. "adqTodosCons"
    std::string store;      // dialect store, e.g. "assTodosCons"; empty: no store
    std::string sqlite;
    std::string postgresql;

    const std::string& textFor(platform::db::Engine engine) const;
};

// Registers texts for every TrdmVendas created afterwards.
class StatementTexts {
public:
    StatementTexts(std::initializer_list<StatementText> texts);
};

// Every text registered so far, in registration order.
const std::vector<StatementText>& registeredStatements();

}  // namespace service
