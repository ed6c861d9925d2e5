#pragma once
// The host's access log of LogControleAcess (tables LOGCTRLACESSO,
// MOVCAIXADLVREMOV and LOGCTRLACESSOREC, schema/host/payment-*.sql,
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
};

// A payment line as it was when an order lost it.
struct ReplacedPaymentLine {
    platform::DateTime removedAt;
    std::string cdFilial, nrVendaRest, nrSeqMovDlv, kind, cdTipoRece, nmTipoRece;
    double amount = 0;
    std::string cardEnd;  // the last four characters of the card number
};

// Creates the log tables where the database lacks them, and the trigger that
// keeps removed payment lines where MOVCAIXADLV lacks it (a MOVCAIXADLV
// created anew has none). Without MOVCAIXADLV only the tables are made.
void ensureControlLogTables(platform::db::Connection& db);

// Appends the entry with the moment and the account the host runs under, in
// one transaction; for "ALT_REC" the payment lines the change replaced (the
// newest run of lines removed from one order of the branch, not kept with an
// entry yet) are kept with it. Texts longer than their column are cut.
// Returns the entry's number. A database failure reaches the caller.
int64_t appendControlLog(platform::db::Connection& db, const ControlLogEntry& entry,
                         const std::string& hostUser,
                         const platform::DateTime& moment = platform::DateTime::now());

// The newest entries first, at most `limit`.
std::vector<StoredControlLogEntry> readControlLog(platform::db::Connection& db, int limit = 500);
// The payment lines kept with an entry, in the order they were removed.
std::vector<ReplacedPaymentLine> replacedPaymentLines(platform::db::Connection& db,
                                                      int64_t sequence);

// The login name of the account the host runs under ("?" when unknown).
std::string hostAccountName();

}  // namespace app::payment
