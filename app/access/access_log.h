#pragma once
// The host's access log (table LOGACESSO, docs/host-tables.md): one row per
// access check outcome and per operation logged through LogControleAcess.
// The table only takes new rows; this is the one way to add one.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/data/datetime.h"
#include "platform/db/database.h"

namespace app::access {

// IDRESULTADO of a log row.
enum class AccessResult : char {
    Permitted = 'P',    // the operator at the till holds the access code
    Authorised = 'A',   // another operator (CDOPERAUTOR) authorised it with a password
    Refused = 'R',      // refused; DSTEXTO1 says why
    Information = 'I',  // an operation logged without a check
};

struct AccessLogEntry {
    std::string cdFilial;
    std::string cdCaixa;
    std::string operation;  // CDOPERACAO: "VERIFICA_ACESSO", "ALT_REC", ...
    int accessCode = 0;     // CDACESSO; 0: none
    AccessResult result = AccessResult::Information;
    std::string cdOperador;  // the operator at the till
    std::string nmOperador;
    std::string cdOperAutor;  // who authorised (Authorised), who was tried (Refused)
    int64_t number = 0;       // NRVALOR
    std::string text1;        // DSTEXTO1
    std::string text2;        // DSTEXTO2
    std::string nrVendaRest;
    std::string nrComanda;
    std::string dsComanda;
    std::optional<platform::DateTime> moment;  // unset: now
    std::string hostUser;                      // NMUSUARIOHOST: the account the host runs under
    int64_t n12 = 0, n13 = 0, n14 = 0;         // NRVALOR12..14 of LogControleAcess
};

// Appends the entry and returns its NRSEQLOG. Texts longer than their column
// are cut. A database failure reaches the caller.
int64_t appendAccessLog(platform::db::Connection& db, const AccessLogEntry& entry);

}  // namespace app::access
