#pragma once
// The catalogue of one branch as the sale screen offers it: every product
// with an active price in the host's price list (CARDAPIOPRECO), with its
// name from PRODUTO, its group and subgroup from PRSUBGRPROD, and the host's
// menu groups and subgroups to browse by. It is read once when the screen
// opens and searched in memory: at 10,000 products the filter of a keystroke
// costs less than one indexed query of the database (bench/bench_sale_search.cpp).
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/database.h"

namespace app {

struct SaleProduct {
    std::string code;        // CDPRODUTO
    std::string name;        // NMPRODUTO
    std::string group;       // CDGRUPPROD ("" when the product has none)
    std::string subgroup;    // CDSUBGRPROD
    double price = 0;        // the branch's unit price
    std::string foldedName;  // name as the search compares it
    std::string foldedCode;
};

struct SaleSubgroup {
    std::string code;
    std::string name;
};

struct SaleGroup {
    std::string code;
    std::string name;
    std::vector<SaleSubgroup> subgroups;  // those holding products, in menu order
};

class SaleCatalogue {
  public:
    SaleCatalogue() = default;
    // The branch's catalogue; EDatabaseError when it cannot be read.
    static SaleCatalogue load(platform::db::Connection& db, const std::string& cdFilial);

    // Products by name (accents and case ignored), then code.
    const std::vector<SaleProduct>& products() const { return products_; }
    // Menu groups holding products, in menu order.
    const std::vector<SaleGroup>& groups() const { return groups_; }
    const SaleProduct* find(std::string_view code) const;  // nullptr when not sold here

    // Indexes into products() of the products that match the typed text in
    // the group and subgroup ("" = all): every word of the text occurs in the
    // name, or the text begins the product code (accents and case ignored).
    // An exact code comes first, then codes that begin with the text, then
    // names that begin with it, then the other matches, each by name.
    // `out` is replaced; reusing one vector spares an allocation per keystroke.
    void search(std::string_view text, const std::string& group, const std::string& subgroup,
                std::vector<int>& out) const;

  private:
    std::vector<SaleProduct> products_;
    std::vector<SaleGroup> groups_;
    // Every folded name, each ended by a line feed, in products() order: one
    // scan of this text finds a word in all names at once.
    std::string names_;
    std::vector<size_t> nameStarts_;  // where each product's name begins in names_
};

}  // namespace app
