/*
 * Finds the consumer a telephone belongs to with one query that stops at two rows. Code and name
 * are filled in for a single match only; with none or two they stay empty, so callers must look at
 * count first.
 */
#include "app/consumer/consumer_by_phone.h"

namespace app {

namespace {
// Two rows are enough to tell one consumer from several.
const char* const kByPhone =
    "SELECT C.CDCONSUMIDOR, C.NMCONSUMIDOR FROM CONSUMIDOR C "
    "JOIN CLIENFILIAL CF ON CF.CDCLIENTE = C.CDCLIENTE AND CF.CDFILIAL = :P_CDFILIAL "
    "AND CF.IDPERMVENDAQOR = 'S' "
    "WHERE C.IDSITCONSUMI = '1' AND (C.NRTELECONS = :P_TELEFONE "
    "OR C.NRTELE2CONS = :P_TELEFONE OR C.NRCELULARCONS = :P_TELEFONE) "
    "ORDER BY C.CDCLIENTE, C.CDCONSUMIDOR LIMIT 2";
}  // namespace

PhoneMatch consumerByPhone(platform::db::Connection& db, const std::string& cdFilial,
                           const std::string& telephone) {
    PhoneMatch match;
    // An empty number is answered without a query, as it could match consumers whose telephone
    // column holds an empty text.
    if (telephone.empty()) return match;
    db.open();
    const auto rs = db.query(kByPhone, {platform::db::Parameter::text("P_CDFILIAL", cdFilial),
                                        platform::db::Parameter::text("P_TELEFONE", telephone)});
    match.count = static_cast<int>(rs.rows.size());
    if (match.count == 1) {
        match.cdConsumidor = rs.rows.front()[0].asString();
        match.nmConsumidor = rs.rows.front()[1].asString();
    }
    return match;
}

}  // namespace app
