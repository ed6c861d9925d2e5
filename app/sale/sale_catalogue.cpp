#include "app/sale/sale_catalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/sale/sale_text.h"

namespace app {

namespace {

using platform::db::Parameter;

constexpr const char* kProducts =
    "SELECT C.CDPRODUTO, P.NMPRODUTO, S.CDGRUPPROD, S.CDSUBGRPROD, C.VRPRECO"
    " FROM CARDAPIOPRECO C"
    " JOIN PRODUTO P ON P.CDPRODUTO = C.CDPRODUTO"
    " LEFT JOIN PRSUBGRPROD S ON S.CDPRODUTO = C.CDPRODUTO"
    " WHERE C.CDFILIAL = :P_CDFILIAL AND C.IDATIVO = 'S'";
constexpr const char* kGroups =
    "SELECT CDGRUPPROD, NMGRUPPROD FROM CARDAPIOGRUPO ORDER BY NRORDEM, CDGRUPPROD";
constexpr const char* kSubgroups =
    "SELECT CDGRUPPROD, CDSUBGRPROD, NMSUBGRPROD FROM CARDAPIOSUBGRUPO"
    " ORDER BY CDGRUPPROD, NRORDEM, CDSUBGRPROD";

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t begin = text.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos) break;
        const size_t end = std::min(text.find_first_of(" \t", begin), text.size());
        out.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return out;
}

}  // namespace

SaleCatalogue SaleCatalogue::load(platform::db::Connection& db, const std::string& cdFilial) {
    SaleCatalogue c;
    const platform::db::ResultSet rows = db.query(kProducts, {Parameter::text("P_CDFILIAL", cdFilial)});
    c.products_.reserve(rows.rows.size());
    std::set<std::pair<std::string, std::string>> used;  // group, subgroup
    for (const platform::Row& r : rows.rows) {
        SaleProduct p;
        p.code = r[0].asString();
        p.name = r[1].asString();
        p.group = r[2].asString();
        p.subgroup = r[3].asString();
        p.price = r[4].isEmpty() ? 0 : r[4].asFloat();
        p.foldedName = foldForSearch(p.name);
        p.foldedCode = foldForSearch(p.code);
        used.emplace(p.group, p.subgroup);
        c.products_.push_back(std::move(p));
    }
    // Sorted here rather than by the database, whose collations differ by engine.
    std::sort(c.products_.begin(), c.products_.end(), [](const SaleProduct& a, const SaleProduct& b) {
        return a.foldedName != b.foldedName ? a.foldedName < b.foldedName : a.code < b.code;
    });

    std::map<std::string, std::vector<SaleSubgroup>> subgroups;
    for (const platform::Row& r : db.query(kSubgroups).rows)
        if (used.count({r[0].asString(), r[1].asString()}))
            subgroups[r[0].asString()].push_back({r[1].asString(), r[2].asString()});
    for (const platform::Row& r : db.query(kGroups).rows) {
        const std::string code = r[0].asString();
        const bool holdsProducts =
            std::any_of(used.begin(), used.end(), [&](const auto& u) { return u.first == code; });
        if (holdsProducts) c.groups_.push_back({code, r[1].asString(), subgroups[code]});
    }
    return c;
}

const SaleProduct* SaleCatalogue::find(std::string_view code) const {
    for (const SaleProduct& p : products_)
        if (p.code == code) return &p;
    return nullptr;
}

void SaleCatalogue::search(std::string_view text, const std::string& group,
                           const std::string& subgroup, std::vector<int>& out) const {
    out.clear();
    const std::string folded = foldForSearch(text);
    const std::vector<std::string_view> parts = words(folded);
    const std::string_view whole = parts.empty() ? std::string_view()
                                                 : std::string_view(folded).substr(
                                                       parts.front().data() - folded.data(),
                                                       parts.back().data() + parts.back().size() -
                                                           parts.front().data());
    // Rank 0: the code itself; 1: a code that begins with the text; 2: a name
    // that begins with it; 3: any other match.
    std::vector<int> ranked[4];
    for (size_t i = 0; i < products_.size(); ++i) {
        const SaleProduct& p = products_[i];
        if (!group.empty() && p.group != group) continue;
        if (!subgroup.empty() && p.subgroup != subgroup) continue;
        const int index = static_cast<int>(i);
        if (parts.empty()) {
            out.push_back(index);
            continue;
        }
        if (p.foldedCode == whole) {
            ranked[0].push_back(index);
        } else if (p.foldedCode.compare(0, whole.size(), whole) == 0) {
            ranked[1].push_back(index);
        } else if (std::all_of(parts.begin(), parts.end(), [&](std::string_view w) {
                       return p.foldedName.find(w) != std::string::npos;
                   })) {
            ranked[p.foldedName.compare(0, whole.size(), whole) == 0 ? 2 : 3].push_back(index);
        }
    }
    if (parts.empty()) return;
    for (const std::vector<int>& r : ranked) out.insert(out.end(), r.begin(), r.end());
}

}  // namespace app
