/*
 * Reads tabs and cancellation reasons, and carries out cancellations as SQL on the order's tables.
 * cancelLines() is the centre: inside one transaction it reads the tab again, then for each
 * request reads the line, cancels it whole or through splitOff(), and writes a record.
 * updateTabStatus() runs after the last line and before the commit, since it derives the tab's
 * status from the items as they then stand. A refusal is thrown as CancellationRefused, which
 * leaves before the commit.
 */
#include "app/cancellation/cancellation_store.h"

#include <cmath>
#include <cstdio>

#include "host/proxcodigo.h"
#include "platform/data/datetime.h"

namespace app::cancellation {

using platform::db::Connection;
using platform::db::Parameter;

namespace {

// Starts with a space and ends inside the WHERE clause, so it can be appended to a statement and
// extended with AND. Statements using it need the three parameters of keyParams().
constexpr const char* kKey =
    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND NRCOMANDA = :P_NRCOMANDA";
// Quantities closer than this count as equal (REAL columns).
constexpr double kEpsilon = 1e-9;

std::vector<Parameter> lineParams(const SaleOrderKey& key, const std::string& item) {
    std::vector<Parameter> p = keyParams(key);
    p.push_back(Parameter::text("P_NRPRODCOMVEN", item));
    return p;
}

double cents(double value) { return std::round(value * 100) / 100; }

// An empty database value counts as 0, so a line without a discount or surcharge can be calculated
// with.
double numberOf(const platform::Variant& v) { return v.isEmpty() ? 0 : v.asFloat(); }

struct LineState {
    bool found = false;
    double quantity = 0;
    double discount = 0;
    double surcharge = 0;
    std::string status;
};

LineState readLine(Connection& db, const SaleOrderKey& key, const std::string& item) {
    const platform::db::ResultSet rs = db.query(
        std::string("SELECT QTPRODCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, IDSTPRCOMVEN FROM ITCOMANDAVEN") +
            kKey + " AND NRPRODCOMVEN = :P_NRPRODCOMVEN",
        lineParams(key, item));
    LineState s;
    // A missing row comes back with found false; cancelLines() turns that into a refusal.
    if (rs.rows.empty()) return s;
    const platform::Row& r = rs.rows.front();
    s.found = true;
    s.quantity = numberOf(r[0]);
    s.discount = numberOf(r[1]);
    s.surcharge = numberOf(r[2]);
    s.status = r[3].asString();
    return s;
}

std::string quantityText(double q) {
    char text[32];
    // %g drops trailing zeros: 2.500 reads "2.5" and 3.0 reads "3".
    std::snprintf(text, sizeof text, "%g", q);
    return text;
}

// `item` is the row that now has status "6", `origin` the row the request named. They are equal
// for a whole line and differ after a split, which lets the record lead back to the original line.
void record(Connection& db, const SaleOrderKey& key, const std::string& item,
            const std::string& origin, double quantity, const Reason& reason,
            const CancelledBy& by, const platform::DateTime& moment) {
    std::vector<Parameter> p = lineParams(key, item);
    p.push_back(Parameter::text("P_NRPRODORIGEM", origin));
    p.push_back(Parameter::number("P_QTCANCELADA", quantity));
    p.push_back(Parameter::text("P_CDMOTIVOCANC", reason.code));
    p.push_back(Parameter::text("P_DSMOTIVOCANC", reason.text));
    p.push_back(Parameter::text("P_CDOPERADOR", by.cdOperador));
    p.push_back(Parameter::text("P_CDOPERAUTOR", by.cdOperAutor));
    p.push_back(Parameter::dateTime("P_DTHRCANCEL", moment));
    db.execute(
        "INSERT INTO ITCANCCOMANDA (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, NRPRODORIGEM,"
        " QTCANCELADA, CDMOTIVOCANC, DSMOTIVOCANC, CDOPERADOR, CDOPERAUTOR, DTHRCANCEL) VALUES"
        " (:P_CDFILIAL, :P_NRVENDAREST, :P_NRCOMANDA, :P_NRPRODCOMVEN, :P_NRPRODORIGEM,"
        " :P_QTCANCELADA, :P_CDMOTIVOCANC, :P_DSMOTIVOCANC, :P_CDOPERADOR, :P_CDOPERAUTOR,"
        " :P_DTHRCANCEL)",
        p);
}

// Splits `quantity` off the line as a new cancelled line; returns its number.
std::string splitOff(Connection& db, const SaleOrderKey& key, const std::string& item,
                     const LineState& line, double quantity) {
    host::TdtmQorProxCodigo numbering(db);
    const std::string newItem = numbering.PrxItemComanda(key.cdFilial, key.nrVendaRest, 1);
    // Cancelling 1 of 3 with a discount of 1.00 gives a share of 1/3 and a discount of 0.33 on the
    // new line. The division is sound because cancelLines() splits only when the line's quantity
    // exceeds a request that is itself above zero.
    const double share = quantity / line.quantity;
    const double discount = cents(line.discount * share);
    const double surcharge = cents(line.surcharge * share);
    std::vector<Parameter> p = lineParams(key, item);
    p.push_back(Parameter::text("P_NOVOITEM", newItem));
    p.push_back(Parameter::number("P_QTCANCELADA", quantity));
    p.push_back(Parameter::number("P_VRDESC", discount));
    p.push_back(Parameter::number("P_VRACR", surcharge));
    // The SELECT copies product, prices and text from the original row, so the new line differs
    // only in number, quantity, discount, surcharge and status.
    db.execute(
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA,"
        " CDPRODUTO, DSPRODUTOGEN, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN,"
        " VRACRCOMVEN, TXPRODCOMVEN, IDSTPRCOMVEN, IDORIGEMVENDA)"
        " SELECT CDFILIAL, NRVENDAREST, NRCOMANDA, :P_NOVOITEM, CDLOJA, CDPRODUTO, DSPRODUTOGEN,"
        " :P_QTCANCELADA, VRPRECCOMVEN, VRPRECCLCOMVEN, :P_VRDESC, :P_VRACR, TXPRODCOMVEN, '6',"
        " IDORIGEMVENDA FROM ITCOMANDAVEN" +
            std::string(kKey) + " AND NRPRODCOMVEN = :P_NRPRODCOMVEN",
        p);
    // The remainder is found by subtraction, not by its own share, so the two lines add up to the
    // old amounts: 1.00 - 0.33 leaves 0.67. Rounding both shares separately could gain or lose a
    // cent.
    std::vector<Parameter> rest = lineParams(key, item);
    rest.push_back(Parameter::number("P_QTPRODCOMVEN", line.quantity - quantity));
    rest.push_back(Parameter::number("P_VRDESC", cents(line.discount - discount)));
    rest.push_back(Parameter::number("P_VRACR", cents(line.surcharge - surcharge)));
    db.execute("UPDATE ITCOMANDAVEN SET QTPRODCOMVEN = :P_QTPRODCOMVEN, VRDESCCOMVEN = :P_VRDESC,"
               " VRACRCOMVEN = :P_VRACR" +
                   std::string(kKey) + " AND NRPRODCOMVEN = :P_NRPRODCOMVEN",
               rest);
    return newItem;
}

// Items "2" or "3": in production, else pending; nothing left but produced
// or cancelled items: produced.
void updateTabStatus(Connection& db, const SaleOrderKey& key) {
    auto any = [&](const char* condition) {
        return !db.query(std::string("SELECT 1 FROM ITCOMANDAVEN") + kKey + " AND " + condition,
                         keyParams(key))
                    .rows.empty();
    };
    // The second test overrides the first. Items "1" and "3" give "2"; items "3" and "6" also give
    // "2" at first, but with nothing else left they end as "3". A tab whose items are all
    // cancelled ends as "3" too.
    std::string status = any("IDSTPRCOMVEN IN ('2', '3')") ? "2" : "1";
    if (!any("IDSTPRCOMVEN NOT IN ('3', '6')")) status = "3";
    std::vector<Parameter> p = keyParams(key);
    p.push_back(Parameter::text("P_IDSTCOMANDA", status));
    db.execute(std::string("UPDATE COMANDAVEN SET IDSTCOMANDA = :P_IDSTCOMANDA") + kKey, p);
}

}  // namespace

// Shares its rule with acceptsItems(), so a change there also changes which orders can be
// cancelled from, both before the dialog opens and inside cancelLines().
bool acceptsCancellation(const std::string& idStComanda) { return acceptsItems(idStComanda); }

CancelTab findTab(Connection& db, const std::string& cdFilial, const std::string& nrComanda,
                  const std::string& dsComanda) {
    const platform::db::ResultSet rs =
        db.query("SELECT NRVENDAREST, DSCOMANDA, IDSTCOMANDA FROM COMANDAVEN"
                 " WHERE CDFILIAL = :P_CDFILIAL AND NRCOMANDA = :P_NRCOMANDA ORDER BY NRVENDAREST",
                 {Parameter::text("P_CDFILIAL", cdFilial), Parameter::text("P_NRCOMANDA", nrComanda)});
    CancelTab tab;
    for (const platform::Row& r : rs.rows) {
        // The first row is taken whatever its description; a later one replaces it only on an
        // exact match. With rows A, B, C and "B" asked for, A is taken, B replaces it and the loop
        // stops. If none matches, the first by NRVENDAREST stays.
        if (tab.found && r[1].asString() != dsComanda) continue;
        tab.found = true;
        tab.key = {cdFilial, r[0].asString(), nrComanda};
        tab.dsComanda = r[1].asString();
        tab.idStComanda = r[2].asString();
        if (tab.dsComanda == dsComanda) break;
    }
    return tab;
}

std::vector<Reason> readReasons(Connection& db) {
    std::vector<Reason> reasons;
    for (const platform::Row& r :
         db.query("SELECT CDMOTIVOCANC, DSMOTIVOCANC FROM MOTIVOCANC WHERE IDATIVO = 'S'"
                  " ORDER BY NRORDEM, CDMOTIVOCANC")
             .rows)
        reasons.push_back({r[0].asString(), r[1].asString()});
    return reasons;
}

std::vector<std::string> cancelLines(Connection& db, const SaleOrderKey& key,
                                     const std::vector<CancelRequest>& requests,
                                     const Reason& reason, const CancelledBy& by) {
    // These two checks need no data, so they come before the transaction is opened.
    if (requests.empty()) throw CancellationRefused("Marque ao menos um produto para cancelar.");
    if (reason.code.empty()) throw CancellationRefused("Escolha o motivo do cancelamento.");
    std::vector<std::string> cancelled;
    platform::db::Transaction transaction(db);
    // Read again inside the transaction: another till may have closed the order.
    const SaleTab tab = readTab(db, key);
    if (!tab.found) throw CancellationRefused("O pedido não foi encontrado. Nada foi cancelado.");
    if (!acceptsCancellation(tab.idStComanda))
        throw CancellationRefused("O pedido não permite mais cancelar produtos (situação " +
                                  tab.idStComanda + "). Nada foi cancelado.");
    // Taken once, so the records of one confirmation carry the same time.
    const platform::DateTime moment = platform::DateTime::now();
    for (const CancelRequest& request : requests) {
        // Read anew for each request, so a repeated item meets the result of the earlier one:
        // after 2 of 5 are split off, a second request sees 3, and after a whole cancellation it
        // is refused.
        const LineState line = readLine(db, key, request.item);
        if (!line.found || line.status == "6")
            throw CancellationRefused("O item " + request.item +
                                      " já está cancelado ou não existe. Nada foi cancelado.");
        // The tolerance absorbs floating-point noise: 0.1 + 0.2 is slightly more than 0.3, yet is
        // accepted for a line of 0.3.
        if (request.quantity <= kEpsilon || request.quantity > line.quantity + kEpsilon)
            throw CancellationRefused("A quantidade a cancelar do item " + request.item +
                                      " deve ser maior que zero e no máximo " +
                                      quantityText(line.quantity) + ". Nada foi cancelado.");
        std::string item = request.item;
        double quantity = line.quantity;
        // A request within the tolerance of the full quantity cancels the whole line; splitting it
        // would leave a line with next to nothing. The record then takes the stored quantity, not
        // the requested one.
        if (request.quantity < line.quantity - kEpsilon) {
            item = splitOff(db, key, request.item, line, request.quantity);
            quantity = request.quantity;
        } else {
            // Only the status changes; quantity, discount and surcharge stay on the cancelled row.
            db.execute(std::string("UPDATE ITCOMANDAVEN SET IDSTPRCOMVEN = '6'") + kKey +
                           " AND NRPRODCOMVEN = :P_NRPRODCOMVEN",
                       lineParams(key, request.item));
        }
        // If 2 of 5 are cancelled on item "003" and the new number is "007", the record and the
        // returned list name "007", with "003" as origin, while "003" keeps 3.
        record(db, key, item, request.item, quantity, reason, by, moment);
        cancelled.push_back(item);
    }
    // Inside the transaction, so the tab's status and its items are committed together.
    updateTabStatus(db, key);
    transaction.commit();
    return cancelled;
}

}  // namespace app::cancellation
