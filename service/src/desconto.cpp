// Subgroup quantity discounts: a product's subgroup, a subgroup's bands, and
// the discount stored on an order tab.
#include <exception>
#include <string>

#include "door_checks.h"
#include "shared_writes.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::writes;
using service::FailureText;

// Reads the group and subgroup of a product, then the quantity bands of that pair, and writes a
// discount onto one tab. The readers hand their rows back as a packet and the writer hands back an
// empty Variant; a standard exception becomes a text result instead of reaching the caller. No
// function here compares a quantity with a band, so setDescQtdeSub stores the amount exactly as it
// receives it.
const service::StatementTexts textos{
    {"adqSubGrProd",
     "SELECT CDGRUPPROD, CDSUBGRPROD FROM PRSUBGRPROD WHERE CDPRODUTO = :P_CDPRODUTO"},
    {"adqDescQtdeSub",
     "SELECT CDGRUPPROD, CDSUBGRPROD, QTINICIALFX, QTFINALFX, QTPERCDESC FROM DESCQTDESUB"
     " WHERE CDSUBGRPROD = :P_CDSUBGRPROD AND CDGRUPPROD = :P_CDGRUPPROD"},
    {"acmUpdDescQtdeSub",
     "UPDATE COMANDAVEN SET VRDESCOMANDA = :P_VRDESCOMANDA"
     " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND NRCOMANDA = :P_NRCOMANDA"},
};

}  // namespace

Variant getSubGrProd(const std::string& cdProduto) {
    if (const auto recusa = service::door::getSubGrProd(cdProduto)) return Variant(*recusa);
    return service::packetOf(&TrdmVendas::adqSubGrProd, {Parameter::text("P_CDPRODUTO", cdProduto)},
                             FailureText::Composed);
}

Variant getDescQtdeSub(const std::string& cdGrupProd, const std::string& cdSubGrProd) {
    if (const auto recusa = service::door::getDescQtdeSub(cdGrupProd, cdSubGrProd))
        return Variant(*recusa);
    return service::packetOf(&TrdmVendas::adqDescQtdeSub,
                             {Parameter::text("P_CDGRUPPROD", cdGrupProd),
                              Parameter::text("P_CDSUBGRPROD", cdSubGrProd)},
                             FailureText::Composed);
}

Variant setDescQtdeSub(const std::string& cdFilial, const std::string& nrVendaRest,
                       const std::string& nrComanda, double vrDesconto) {
    if (const auto recusa =
            service::door::setDescQtdeSub(cdFilial, nrVendaRest, nrComanda, vrDesconto))
        return Variant(*recusa);
    return service::guarded([&] {
        service::run(service::instance().acmUpdDescQtdeSub,
                     {Parameter::number("P_VRDESCOMANDA", vrDesconto),
                      Parameter::text("P_CDFILIAL", cdFilial),
                      Parameter::text("P_NRVENDAREST", nrVendaRest),
                      Parameter::text("P_NRCOMANDA", nrComanda)});
        return Variant();
    });
}
