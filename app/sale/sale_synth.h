#pragma once
// A synthetic catalogue for measuring the sale screen at scale.
#include <cstdint>
#include <string>

#include "platform/db/database.h"

namespace app {

struct CatalogueSynthResult {
    int64_t products = 0;     // priced at the branch
    int64_t newProducts = 0;  // of them, written to PRODUTO now
};

// Gives the branch a catalogue of `count` synthetic products: codes
// "S0000001" upward, names made of a kind, a flavour, a variant and a size
// with accents as a real menu has them ("Esfiha Frango com Catupiry Fechada"),
// six groups "S1".."S6" of four subgroups in the module's tables (PRODUTO,
// PRSUBGRPROD) and the host's (menu groups, subgroups, prices). Products and
// groups already written for another branch are kept and priced again.
// One transaction. Refuses with EDatabaseError when the branch has synthetic
// prices already, or when count is not between 1 and 9,999,999.
CatalogueSynthResult synthCatalogue(platform::db::Connection& db, const std::string& cdFilial,
                                    int64_t count);

}  // namespace app
