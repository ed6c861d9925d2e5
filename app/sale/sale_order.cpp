/*
 * Reads an order's tab and items from the database, works out their totals and status texts, and
 * adds new lines to the tab. The statements share the three key parameters built by keyParams, and
 * result columns are read by position. writeLines goes back through readTab inside its own
 * transaction before it inserts, so the status it judges is the one found at writing time and not
 * the one the screen loaded earlier.
 */
#include "app/sale/sale_order.h"

#include <cmath>
#include <cstdio>

#include "host/consiste.h"
#include "host/proxcodigo.h"

namespace app {

namespace {

using platform::db::Parameter;

constexpr const char* kTab =
    "SELECT CDLOJA, DSCOMANDA, IDSTCOMANDA FROM COMANDAVEN"
    " WHERE CDFILIAL = :P_CDFILIAL AND NRVENDAREST = :P_NRVENDAREST AND NRCOMANDA = :P_NRCOMANDA";
// readItems takes these columns by position, r[0] to r[8], so a change to the list must be made
// there too. The LEFT JOIN keeps an item whose product is not in PRODUTO; its name is then null.
constexpr const char* kItems =
    "SELECT I.NRPRODCOMVEN, I.CDPRODUTO, I.DSPRODUTOGEN, P.NMPRODUTO, I.QTPRODCOMVEN,"
    " I.VRPRECCOMVEN, I.VRPRECCLCOMVEN, I.TXPRODCOMVEN, I.IDSTPRCOMVEN"
    " FROM ITCOMANDAVEN I LEFT JOIN PRODUTO P ON P.CDPRODUTO = I.CDPRODUTO"
    " WHERE I.CDFILIAL = :P_CDFILIAL AND I.NRVENDAREST = :P_NRVENDAREST"
    " AND I.NRCOMANDA = :P_NRCOMANDA ORDER BY I.NRPRODCOMVEN";
// DSPRODUTOGEN is written as null, so readItems later shows these items under their PRODUTO name.
// The fixed status '1' is what itemStatusText shows as "Gravado".
constexpr const char* kInsert =
    "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA,"
    " CDPRODUTO, DSPRODUTOGEN, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN,"
    " VRACRCOMVEN, TXPRODCOMVEN, IDSTPRCOMVEN, IDORIGEMVENDA) VALUES (:P_CDFILIAL,"
    " :P_NRVENDAREST, :P_NRCOMANDA, :P_NRPRODCOMVEN, :P_CDLOJA, :P_CDPRODUTO, NULL,"
    " :P_QTPRODCOMVEN, :P_VRPRECCOMVEN, 0, 0, 0, :P_TXPRODCOMVEN, '1', :P_IDORIGEMVENDA)";

// Stores a missing optional text as null instead of as an empty string.
Parameter textOrNull(const char* name, const std::string& value) {
    return value.empty() ? Parameter::null(name) : Parameter::text(name, value);
}

}  // namespace

std::vector<Parameter> keyParams(const SaleOrderKey& key) {
    return {Parameter::text("P_CDFILIAL", key.cdFilial),
            Parameter::text("P_NRVENDAREST", key.nrVendaRest),
            Parameter::text("P_NRCOMANDA", key.nrComanda)};
}

// The addition is per unit, so it is multiplied too. The result is cut, not rounded: 1.5 x 3.33 =
// 4.995 gives 4.99.
double SaleLine::total() const { return host::Trunc2(quantidade * (preco + adicional)); }

bool acceptsItems(const std::string& idStComanda) {
    return idStComanda == "1" || idStComanda == "2" || idStComanda == "3";
}

std::string itemStatusText(const SaleLine& line) {
    // Must come first: a line not yet confirmed also carries status "1" and would otherwise read
    // "Gravado". A status without a text here is shown as its code.
    if (!line.confirmed()) return "Novo";
    if (line.status == "1") return "Gravado";
    if (line.status == "2") return "Em produção";
    if (line.status == "3") return "Produzido";
    if (line.status == "6") return "Cancelado";
    return line.status;
}

SaleTab readTab(platform::db::Connection& db, const SaleOrderKey& key) {
    const platform::db::ResultSet rs = db.query(kTab, keyParams(key));
    SaleTab tab;
    // No row is not an error here: found stays false and the caller decides.
    if (rs.rows.empty()) return tab;
    tab.found = true;
    tab.cdLoja = rs.rows.front()[0].asString();
    tab.dsComanda = rs.rows.front()[1].asString();
    tab.idStComanda = rs.rows.front()[2].asString();
    return tab;
}

std::vector<SaleLine> readItems(platform::db::Connection& db, const SaleOrderKey& key) {
    std::vector<SaleLine> lines;
    for (const platform::Row& r : db.query(kItems, keyParams(key)).rows) {
        SaleLine l;
        l.item = r[0].asString();
        l.cdProduto = r[1].asString();
        const std::string generic = r[2].asString();
        // The description typed for a generic product wins over the catalogue name.
        l.nmProduto = generic.empty() ? r[3].asString() : generic;
        l.quantidade = r[4].asFloat();
        l.preco = r[5].asFloat();
        l.adicional = r[6].asFloat();
        l.observacao = r[7].asString();
        l.status = r[8].asString();
        lines.push_back(std::move(l));
    }
    return lines;
}

// Adds totals that are already cut line by line, so the sum agrees with the lines shown: two lines
// of 4.995 count as 4.99 each and give 9.98, not 9.99.
double orderTotal(const std::vector<SaleLine>& lines) {
    double sum = 0;
    for (const SaleLine& l : lines)
        if (!l.cancelled()) sum += l.total();
    return std::round(sum * 100) / 100;  // whole cents: the sum without binary dust
}

std::vector<std::string> writeLines(platform::db::Connection& db, const SaleOrderKey& key,
                                    const std::string& cdLoja, const std::string& idOrigemVenda,
                                    const std::vector<SaleLine>& lines) {
    std::vector<std::string> numbers;
    // Leaves before a transaction is opened or any item number is drawn.
    if (lines.empty()) return numbers;
    platform::db::Transaction transaction(db);
    // Read again inside the transaction: another till may have closed the order.
    const SaleTab tab = readTab(db, key);
    if (!tab.found) throw SaleRefused("O pedido não foi encontrado. Nenhum item foi gravado.");
    if (!acceptsItems(tab.idStComanda))
        throw SaleRefused("O pedido não aceita mais produtos (situação " + tab.idStComanda +
                          "). Nenhum item foi gravado.");
    host::TdtmQorProxCodigo numbering(db);
    const int count = static_cast<int>(lines.size());
    // Asks for the whole block of numbers in one call and counts up from the first: with 3 lines
    // and "007" returned, the items become 007, 008 and 009.
    const int first = std::stoi(numbering.PrxItemComanda(key.cdFilial, key.nrVendaRest, count));
    for (int i = 0; i < count; ++i) {
        const SaleLine& l = lines[static_cast<size_t>(i)];
        char item[8];
        // Pads to at least three digits, 12 becoming "012"; a number above 999 simply gets wider.
        std::snprintf(item, sizeof item, "%03d", first + i);
        // A new list for each line, because the item's seven values are appended to the key.
        std::vector<Parameter> params = keyParams(key);
        params.push_back(Parameter::text("P_NRPRODCOMVEN", item));
        params.push_back(textOrNull("P_CDLOJA", cdLoja));
        params.push_back(Parameter::text("P_CDPRODUTO", l.cdProduto));
        params.push_back(Parameter::number("P_QTPRODCOMVEN", l.quantidade));
        params.push_back(Parameter::number("P_VRPRECCOMVEN", l.preco));
        params.push_back(textOrNull("P_TXPRODCOMVEN", l.observacao));
        params.push_back(textOrNull("P_IDORIGEMVENDA", idOrigemVenda));
        db.execute(kInsert, params);
        numbers.emplace_back(item);
    }
    // Reached only when every insert went through; an exception before it leaves without
    // committing, and the caller gets no numbers.
    transaction.commit();
    return numbers;
}

}  // namespace app
