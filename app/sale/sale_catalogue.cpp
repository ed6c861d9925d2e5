#include "app/sale/sale_catalogue.h"

#include <string.h>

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
    const platform::db::ResultSet rows =
        db.query(kProducts, {Parameter::text("P_CDFILIAL", cdFilial)});
    c.products_.reserve(rows.rows.size());
    std::set<std::pair<std::string, std::string>> used;  // group, subgroup
    for (const platform::Row& r : rows.rows) {
        SaleProduct p;
        p.code = r[0].asString();
        p.name = r[1].asString();
        p.group = r[2].asString();
        p.subgroup = r[3].asString();
        p.price = r[4].asFloat();
        p.foldedName = foldForSearch(p.name);
        p.foldedCode = foldForSearch(p.code);
        used.emplace(p.group, p.subgroup);
        c.products_.push_back(std::move(p));
    }
    // Sorted here rather than by the database, whose collations differ by engine.
    std::sort(
        c.products_.begin(), c.products_.end(), [](const SaleProduct& a, const SaleProduct& b) {
            return a.foldedName != b.foldedName ? a.foldedName < b.foldedName : a.code < b.code;
        });

    for (const SaleProduct& p : c.products_) {
        c.nameStarts_.push_back(c.names_.size());
        const size_t begin = c.names_.size();
        c.names_ += p.foldedName;
        std::replace(c.names_.begin() + static_cast<std::ptrdiff_t>(begin), c.names_.end(), '\n',
                     ' ');
        c.names_ += '\n';  // no word holds one, so no match runs into the next name
    }
    c.nameStarts_.push_back(c.names_.size());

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
    auto inScope = [&](const SaleProduct& p) {
        return (group.empty() || p.group == group) && (subgroup.empty() || p.subgroup == subgroup);
    };
    const std::string folded = foldForSearch(text);
    const std::vector<std::string_view> parts = words(folded);
    if (parts.empty()) {
        for (size_t i = 0; i < products_.size(); ++i)
            if (inScope(products_[i])) out.push_back(static_cast<int>(i));
        return;
    }
    const size_t from = static_cast<size_t>(parts.front().data() - folded.data());
    const std::string_view whole = std::string_view(folded).substr(
        from,
        static_cast<size_t>(parts.back().data() + parts.back().size() - folded.data()) - from);
    // Rank 0: the code itself; 1: a code that begins with the text; 2: a name
    // that begins with it; 3: any other match. Each in catalogue order.
    std::vector<int> ranked[4];
    std::vector<bool> byCode(products_.size(), false);
    for (size_t i = 0; i < products_.size(); ++i) {
        const SaleProduct& p = products_[i];
        // The first letter alone turns away almost every code, without a call.
        if (p.foldedCode.empty() || p.foldedCode[0] != whole[0]) continue;
        if (p.foldedCode.compare(0, whole.size(), whole) != 0 || !inScope(p)) continue;
        ranked[p.foldedCode.size() == whole.size() ? 0 : 1].push_back(static_cast<int>(i));
        byCode[i] = true;
    }
    // Names: every place of the first word in the names text, then the other
    // words in that name.
    const std::string_view first = parts.front();
    size_t i = 0;  // places come in name order: walk the starts along with them
    // memmem rather than string::find: for a common first letter ("a") it
    // does not stop at every one of them.
    auto place = [&](size_t start) -> size_t {
        const void* hit =
            memmem(names_.data() + start, names_.size() - start, first.data(), first.size());
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - names_.data())
                   : std::string::npos;
    };
    for (size_t at = place(0); at != std::string::npos; at = place(at), ++i) {
        while (nameStarts_[i + 1] <= at) ++i;
        const bool atStart = at == nameStarts_[i];
        at = nameStarts_[i + 1];  // on to the next name
        const SaleProduct& p = products_[i];
        if (byCode[i] || !inScope(p)) continue;
        const bool all = std::all_of(parts.begin() + 1, parts.end(), [&](std::string_view w) {
            return p.foldedName.find(w) != std::string::npos;
        });
        if (!all) continue;
        const bool begins =
            atStart && (parts.size() == 1 || p.foldedName.compare(0, whole.size(), whole) == 0);
        ranked[begins ? 2 : 3].push_back(static_cast<int>(i));
    }
    for (const std::vector<int>& r : ranked) out.insert(out.end(), r.begin(), r.end());
}

}  // namespace app
