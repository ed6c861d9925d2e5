// Subgroup quantity discounts: a product's subgroup, a subgroup's bands, and
// the discount stored on an order tab.
#include <exception>
#include <string>

#include "gravapedido_comum.h"
#include "host/conexao.h"
#include "service/exports.h"
#include "service/statements.h"

namespace {

using namespace service::escrita;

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
    try {
        Query& q = service::instance().adqSubGrProd;
        abre(q, {{"P_CDPRODUTO", cdProduto}});
        return Variant(q.packet());
    } catch (const std::exception& e) {
        return Variant(service::adoFailureText(e));
    }
}

Variant getDescQtdeSub(const std::string& cdGrupProd, const std::string& cdSubGrProd) {
    try {
        Query& q = service::instance().adqDescQtdeSub;
        // Both codes are bound because the query matches the subgroup together with its group; the
        // pair comes from the row that getSubGrProd returns.
        abre(q, {{"P_CDGRUPPROD", cdGrupProd}, {"P_CDSUBGRPROD", cdSubGrProd}});
        return Variant(q.packet());
    } catch (const std::exception& e) {
        return Variant(service::adoFailureText(e));
    }
}

Variant setDescQtdeSub(const std::string& cdFilial, const std::string& nrVendaRest,
                       const std::string& nrComanda, double vrDesconto) {
    try {
        // The amount replaces the stored VRDESCOMANDA and is not added to it, so repeating the
        // call with the same value leaves the same discount.
        executa(service::instance().acmUpdDescQtdeSub, {{"P_VRDESCOMANDA", Valor::num(vrDesconto)},
                                                        {"P_CDFILIAL", cdFilial},
                                                        {"P_NRVENDAREST", nrVendaRest},
                                                        {"P_NRCOMANDA", nrComanda}});
        return Variant();
    } catch (const std::exception& e) {
        return Variant(textoDaFalha(e));
    }
}
