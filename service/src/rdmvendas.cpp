// The sales data module: components, statement texts and transactions.
#include "service/rdmvendas.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "host/conexao.h"

// Null until a module is assigned to it. Code that needs the module goes through
// service::instance(), which turns a null pointer into an exception; direct use needs its own null
// check.
TrdmVendas* rdmVendas = nullptr;

namespace {
// Whether the text's first word is `word` (any case).
bool startsWithWord(const std::string& text, const std::string& word) {
    // Leading blanks and line breaks are skipped, so a text that begins on a new line is still
    // recognised. For "  insert into T" the comparison starts at position 2.
    size_t i = text.find_first_not_of(" \t\r\n");
    // The length test keeps the loop below from reading past the end of a short text. It runs
    // after the npos test because the subtraction is meaningless when nothing but blanks was
    // found.
    if (i == std::string::npos || text.size() - i < word.size()) return false;
    // Only the text is raised to upper case, so the word must be passed in capitals. The cast to
    // unsigned char is required because toupper is undefined for negative char values.
    for (size_t k = 0; k < word.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(text[i + k])) != word[k]) return false;
    return true;
}
}  // namespace

namespace service {

// ---------------------------------------------------------------- statement texts

StatementText::StatementText(std::string statementName, std::string text)
    : statement(std::move(statementName)), sqlite(text), postgresql(std::move(text)) {}

// Naming a store is what marks a statement as having two dialects. The shorter constructor leaves
// the store empty, and loadStatementTexts then sets the text directly on the component.
StatementText::StatementText(std::string statementName, std::string storeName,
                             std::string sqliteText, std::string postgresqlText)
    : statement(std::move(statementName)),
      store(std::move(storeName)),
      sqlite(std::move(sqliteText)),
      postgresql(std::move(postgresqlText)) {}

const std::string& StatementText::textFor(platform::db::Engine engine) const {
    // Any engine other than PostgreSQL gets the SQLite text.
    return engine == platform::db::Engine::PostgreSQL ? postgresql : sqlite;
}

namespace {
std::vector<StatementText>& registry() {
    // A local static is created on first use. The StatementTexts objects are globals in several
    // source files whose construction order is not fixed, so a plain global vector might not exist
    // yet when the first of them registers.
    static std::vector<StatementText> texts;
    return texts;
}
}  // namespace

StatementTexts::StatementTexts(std::initializer_list<StatementText> texts) {
    // Entries are copied into the registry, so the list may vanish afterwards. Texts must be
    // registered before the TrdmVendas object is created, because its constructor reads the
    // registry once.
    for (const StatementText& t : texts) registry().push_back(t);
}

const std::vector<StatementText>& registeredStatements() { return registry(); }

TrdmVendas& instance() {
    // Fails with a readable message instead of dereferencing null. Callers that run inside a try
    // can report it like any other failure.
    if (!rdmVendas)
        throw std::logic_error("the sales data service (rdmVendas) has not been created");
    return *rdmVendas;
}

}  // namespace service

// ---------------------------------------------------------------- TrdmVendas

TrdmVendas::TrdmVendas() {
    // The handlers are attached before anything can connect, since they supply the connection
    // string and choose the dialect texts. The constructor itself does not open the connection.
    adcVendas.name = "adcVendas";
    adcVendas.beforeConnect = [this](platform::db::Connection& c) { adcVendasBeforeConnect(c); };
    adcVendas.afterConnect = [this](platform::db::Connection& c) { adcVendasAfterConnect(c); };
    // Must run before loadStatementTexts, which finds components by the names entered here; in the
    // reverse order the first text would throw as unknown.
    registerComponents();
    loadStatementTexts();

    // The only buffer here given a field layout up front; the other three receive just a name.
    cdsRetorno.name = "cdsRetorno";
    cdsRetorno.addFieldDef("NRVENDAREST", platform::FieldType::String, 10);
    cdsRetorno.addFieldDef("NRCOMANDA", platform::FieldType::String, 10);
    cdsRetorno.addFieldDef("DSCOMANDA", platform::FieldType::String, 50);
    cdsEndereco.name = "cdsEndereco";
    cdsMovCaixa.name = "cdsMovCaixa";
    cdsMovCaixa2.name = "cdsMovCaixa2";

    ads_Atualiza_Saldo_Cons_Fkb.connection = &adcVendas;
    ads_Atualiza_Saldo_Cons_Fkb.procedureName = "ATUALIZA_SALDO_CONS_FKB";
    // The names are set by hand because the procedure has no registered text from which parameters
    // could be taken.
    ads_Atualiza_Saldo_Cons_Fkb.parameters().setNames(
        {"P_CDCLIENTE", "P_CDCONSUMIDOR", "P_CDFAMILISALD", "P_DTINIEVOLUCAO"});
}

TrdmVendas::~TrdmVendas() {
    // Closing the connection rolls back whatever a caller left open.
    adcVendas.close();
}

// Gives each component its name and connection and enters its address in a lookup map. The maps
// hold plain pointers to members of this object and own nothing.
void TrdmVendas::registerComponents() {
    auto q = [this](platform::db::Query& query, const char* name) {
        query.name = name;
        query.connection = &adcVendas;
        queries_[name] = &query;
    };
    auto c = [this](platform::db::Command& command, const char* name) {
        command.name = name;
        command.connection = &adcVendas;
        commands_[name] = &command;
    };
    // Stores receive no connection. They reach the engine through the query or command that
    // loadStatementTexts attaches to them.
    auto s = [this](host::TADOSqlStorage& store, const char* name) {
        store.name = name;
        stores_[name] = &store;
    };
// The # operator turns the member's identifier into its lookup name, so the two cannot drift
// apart. A new statement needs its member listed below before its text can be registered.
#define DESK_Q(n) q(n, #n)
#define DESK_C(n) c(n, #n)
#define DESK_S(n) s(n, #n)
    DESK_Q(AdqBaixaTConsumid);
    DESK_Q(adqHistoricoVendas);
    DESK_Q(adqHistItemVenda);
    DESK_Q(adqHistoricoPed);
    DESK_Q(adqHistItemPed);
    DESK_Q(adqEnderecos);
    DESK_Q(adqTodosCons);
    DESK_Q(adqStatusCons);
    DESK_Q(adqEndeFili);
    DESK_Q(adqCliDlv);
    DESK_Q(adqDsComanda);
    DESK_C(acmVendaRest);
    DESK_C(acmAbreComanda);
    DESK_Q(adqImpAutCupQor);
    DESK_C(acmAbreComandaMarcada);
    DESK_C(acmGravaPedido);
    DESK_C(acmCancItComandaVen);
    DESK_C(acmCancComandaVen);
    DESK_C(acmCancVendaRest);
    DESK_C(acmCancMovCaixaDlv);
    DESK_C(acmUpdEndEntr);
    DESK_Q(adqVerificaStatus2);
    DESK_Q(adqVerificaStatus);
    DESK_C(acmUpdComandaAux);
    DESK_C(acmUpdDataEntrega);
    DESK_C(acmUpdDataHoraEntrega);
    DESK_C(acmUpdComandaVen);
    DESK_C(acmUpdOrigemPed);
    DESK_C(acmUpdNumPed);
    DESK_Q(adqValPedExiste);
    DESK_C(acmUpdItComandaVen);
    DESK_Q(adqBuscaPagamento);
    DESK_Q(adqTotalVenda);
    DESK_Q(adqTotalPagto);
    DESK_C(acmAlteraTroco);
    DESK_Q(adqTipoRece);
    DESK_C(acmCriaMovCaixaDlv);
    DESK_Q(adqMaxMovCaixaDlv);
    DESK_C(acmCriaMovCaixaEnc);
    DESK_Q(adqSubGrProd);
    DESK_Q(adqDescQtdeSub);
    DESK_C(acmUpdDescQtdeSub);
    DESK_Q(adqParaVend);
    DESK_C(acmCriaMovCaixa);
    DESK_C(acmInsEXTRATOCONS);
    DESK_Q(adqMinDtMovExtCons);
    DESK_Q(adqFamiliaSaldo);
    DESK_S(assBaixaTConsumid);
    DESK_S(assHistoricoVendas);
    DESK_S(assHistItemVenda);
    DESK_S(assHistoricoPed);
    DESK_S(assHistItemPed);
    DESK_S(assEnderecos);
    DESK_S(assTodosCons);
    DESK_S(assStatusCons);
    DESK_S(assDsComanda);
    DESK_S(assUpdDataEntrega);
    DESK_S(assUpdDataHoraEntrega);
    DESK_S(assTotalVenda);
    DESK_S(assTipoRece);
    DESK_S(adsInsEXTRATOCONS);
#undef DESK_Q
#undef DESK_C
#undef DESK_S
}

// Hands each registered text to its component. For example, acmUpdDataEntrega names the store
// assUpdDataEntrega and begins with UPDATE, so the command goes into that store's update slot
// along with both dialect texts.
void TrdmVendas::loadStatementTexts() {
    for (const service::StatementText& t : service::registeredStatements()) {
        platform::db::Query* query = findQuery(t.statement);
        platform::db::Command* command = findCommand(t.statement);
        // A misspelled statement name stops the module's construction here instead of leaving a
        // component without text.
        if (!query && !command)
            throw std::logic_error("TrdmVendas has no statement named " + t.statement);
        // Without a store both dialects hold the same text, so it can be set now, before the
        // engine is known.
        if (t.store.empty()) {
            if (query) query->setSQL(t.sqlite);
            else command->setCommandText(t.sqlite);
            continue;
        }
        host::TADOSqlStorage* store = findStore(t.store);
        if (!store) throw std::logic_error("TrdmVendas has no dialect store named " + t.store);
        using Role = host::TADOSqlStorage::Role;
        Role role = Role::QuerySQL;
        // The query test comes first; only commands are sorted by their first word. Any command
        // that does not begin with INSERT takes the update slot.
        if (query) {
            store->ADOQuery = query;
        } else if (startsWithWord(t.sqlite, "INSERT")) {
            store->ADOCmdInsert = command;
            role = Role::InsertCommand;
        } else {
            store->ADOCmdUpdate = command;
            role = Role::UpdateCommand;
        }
        // Both texts are stored and neither is applied yet. The choice waits for
        // adcVendasAfterConnect, when the engine is known.
        store->setText(platform::db::engineName(platform::db::Engine::SQLite), role, t.sqlite);
        store->setText(platform::db::engineName(platform::db::Engine::PostgreSQL), role,
                       t.postgresql);
    }
}

// Null means the name is not registered; like the two lookups below, it leaves the decision to
// fail to the caller.
platform::db::Query* TrdmVendas::findQuery(const std::string& name) {
    auto it = queries_.find(name);
    return it == queries_.end() ? nullptr : it->second;
}

platform::db::Command* TrdmVendas::findCommand(const std::string& name) {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : it->second;
}

host::TADOSqlStorage* TrdmVendas::findStore(const std::string& name) {
    auto it = stores_.find(name);
    return it == stores_.end() ? nullptr : it->second;
}

void TrdmVendas::adcVendasBeforeConnect(platform::db::Connection& connection) {
    // Read again at each connect, so a reconnect picks up the settings as they are at that moment.
    connection.connectionString = host::_GetStringConexQor("");
    connection.timeout = host::ConnectionTimeout("");
}

void TrdmVendas::adcVendasAfterConnect(platform::db::Connection& connection) {
    // The session is prepared first, before the reservations are dropped and the dialect texts
    // applied.
    host::SetADODBSession(connection);
    // Another connect may reach another database.
    numerosReservados.clear();
    // Every statement with a dialect store takes the text of the engine
    // actually reached, whatever the settings said before the connect.
    for (auto& [name, store] : stores_)
        if (store->ADOQuery || store->ADOCmdUpdate || store->ADOCmdInsert)
            store->apply(connection.engine());
}

void TrdmVendas::MtsDataModuleActivate() { adcVendas.setConnected(true); }

void TrdmVendas::MtsDataModuleDeactivate() { adcVendas.setConnected(false); }

void TrdmVendas::StartTrans() {
    // Begins only when nothing is open, so a call made during a transaction joins it instead of
    // nesting another.
    if (!adcVendas.inTransaction()) adcVendas.beginTrans();
}

void TrdmVendas::CommitTrans() {
    if (adcVendas.inTransaction()) adcVendas.commitTrans();
}

void TrdmVendas::RollbackTrans() {
    // Does nothing when no transaction is open, so an error handler may call it even if StartTrans
    // itself failed.
    if (adcVendas.inTransaction()) adcVendas.rollbackTrans();
}
