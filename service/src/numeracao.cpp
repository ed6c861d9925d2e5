// Number generation: wrappers over the common library's numbering service,
// and the search for a free order description number.
#include <exception>
#include <stdexcept>
#include <string>

#include "door_checks.h"
#include "host/proxcodigo.h"
#include "service/execution.h"
#include "service/exports.h"
#include "service/rdmvendas.h"

using platform::DateTime;
using platform::Variant;

namespace {

// Live tabs of the branch that carry the number under either prefix; tabs
// dispatched ("5") or voided ("X") leave the number free. A tab without a
// status is live.
const service::StatementTexts kTextos{
    {"adqDsComanda", "assDsComanda",
     "SELECT DSCOMANDA, IDSTCOMANDA FROM COMANDAVEN"
     " WHERE CDFILIAL = :P_CDFILIAL"
     " AND (DSCOMANDA = 'DLV_' || :P_DSCOMANDA OR DSCOMANDA = 'ENC_' || :P_DSCOMANDA)"
     " AND COALESCE(IDSTCOMANDA, '') NOT IN ('5', 'X')",
     "SELECT DSCOMANDA, IDSTCOMANDA FROM COMANDAVEN"
     " WHERE CDFILIAL = :P_CDFILIAL"
     " AND (DSCOMANDA = 'DLV_' || :P_DSCOMANDA OR DSCOMANDA = 'ENC_' || :P_DSCOMANDA)"
     " AND COALESCE(IDSTCOMANDA, '') NOT IN ('5', 'X')"},
};

host::TdtmQorProxCodigo numeracao() { return host::TdtmQorProxCodigo(service::instance().adcVendas); }

// A count of numbers to draw, as the numbering service takes it (which
// judges the value itself).
int contagem(double quantidade) {
    if (!(quantidade > -2147483648.0 && quantidade < 2147483648.0))
        throw std::invalid_argument("cannot draw " + std::to_string(quantidade) + " numbers");
    return static_cast<int>(quantidade);
}

}  // namespace

Variant PrxVendaRest(const std::string& cdFilial) {
    service::door::require(service::door::PrxVendaRest(cdFilial));
    return Variant(numeracao().PrxVendaRest(cdFilial));
}

Variant PrxComanda(const std::string& cdFilial) {
    service::door::require(service::door::PrxComanda(cdFilial));
    return Variant(numeracao().PrxComandaVen(cdFilial));
}

std::string PrxItemComanda(const std::string& cdFilial, const std::string& nrVendaRest,
                           double quantidade) {
    service::door::require(service::door::PrxItemComanda(cdFilial, nrVendaRest));
    return numeracao().PrxItemComanda(cdFilial, nrVendaRest, contagem(quantidade));
}

std::string PrxMovCaixa(const std::string& cdFilial, const std::string& cdCaixa,
                        const DateTime& dtAberCaix, double quantidade) {
    service::door::require(service::door::PrxMovCaixa(cdFilial, cdCaixa));
    return numeracao().PrxMovCaixa(cdFilial, cdCaixa, dtAberCaix, contagem(quantidade));
}

Variant PrxDsComanda(const std::string& cdFilial, const DateTime& momento) {
    service::door::require(service::door::PrxDsComanda(cdFilial));
    host::TdtmQorProxCodigo prox = numeracao();
    for (;;) {
        const std::string candidato = prox.PrxDsComanda(cdFilial, momento);
        const Variant ocupado = getDsComandaExist(cdFilial, candidato);
        // A failure comes back as its text; the search cannot go on then.
        if (ocupado.isText()) throw std::runtime_error(ocupado.asString());
        if (!ocupado.asBoolean()) return Variant(candidato);
    }
}

Variant getDsComandaExist(const std::string& cdFilial, const std::string& numero) {
    if (const auto recusa = service::door::getDsComandaExist(cdFilial, numero))
        return Variant(*recusa);
    return service::guarded(
        [&] {
            platform::db::Query& q =
                service::run(service::instance().adqDsComanda,
                             {platform::db::Parameter::text("P_CDFILIAL", cdFilial),
                              platform::db::Parameter::text("P_DSCOMANDA", numero)});
            return Variant(!q.isEmpty() && !q.fieldByName("DSCOMANDA").asString().empty());
        },
        service::FailureText::Composed);
}
