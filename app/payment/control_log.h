#pragma once
// LogControleAcess over the host's access log (LOGACESSO, with the access
// checks' entries; MOVCAIXADLVREMOV and LOGACESSOREC, schema/host/*.sql,
// docs/host-tables.md). Entries are only ever added; nothing here changes or
// removes one. A payment change ("ALT_REC") also keeps the payment lines it
// replaced, which a trigger on MOVCAIXADLV copied when they were removed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/datetime.h"
#include "platform/db/database.h"

namespace app::payment {

// The fourteen values of one LogControleAcess call, in its order.
struct ControlLogEntry {
    std::string cdFilial;
    std::string cdCaixa;
    std::string operation;  // CDOPERACAO: "ALT_REC", ...
    std::string cdOperador;
    std::string nmOperador;
    int64_t number = 0;  // NRVALOR
    std::string text1;   // DSTEXTO1
    std::string text2;   // DSTEXTO2
    std::string nrVendaRest;
    std::string nrComanda;
    std::string dsComanda;
    int64_t n12 = 0, n13 = 0, n14 = 0;
};

struct StoredControlLogEntry {
    int64_t sequence = 0;  // NRSEQLOG
    platform::DateTime moment;
    std::string hostUser;
    ControlLogEntry entry;
    int replacedLines = 0;  // payment lines kept with the entry
    char result = 'I';      // IDRESULTADO: 'I' for LogControleAcess, 'P'/'A'/'R' for access checks
    std::string cdOperAutor;  // who authorised or was tried (access checks)
};

// A payment line as it was when an order lost it.
struct ReplacedPaymentLine {
    platform::DateTime removedAt;
    std::string cdFilial, nrVendaRest, nrSeqMovDlv, kind, cdTipoRece, nmTipoRece;
    double amount = 0;
    std::string cardEnd;  // the last four characters of the card number
};

// Appends the entry to LOGACESSO (IDRESULTADO 'I') with the moment and the
// account the host runs under, in one transaction; for "ALT_REC" the payment
// lines the change replaced (the
// newest run of lines removed from one order of the branch, not kept with an
// entry yet) are kept with it. Texts longer than their column are cut.
// Returns the entry's number. A database failure reaches the caller.
int64_t appendControlLog(platform::db::Connection& db, const ControlLogEntry& entry,
                         const std::string& hostUser,
                         const platform::DateTime& moment = platform::DateTime::now());

// The newest entries of the access log first, at most `limit`: these and
// the access checks'.
std::vector<StoredControlLogEntry> readControlLog(platform::db::Connection& db, int limit = 500);
// The payment lines kept with an entry, in the order they were removed.
std::vector<ReplacedPaymentLine> replacedPaymentLines(platform::db::Connection& db,
                                                      int64_t sequence);

// The login name of the account the host runs under ("?" when unknown).
std::string hostAccountName();

}  // namespace app::payment
