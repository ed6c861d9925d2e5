#pragma once
// Data for a delivery desk database: the demo branch with the reference
// host's demo menu (docs/demo-data.md), and large synthetic branches and
// catalogues for benchmarks and load tests. Built on the schema's public
// header and the numbering service only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/database.h"

namespace schema {

// Loads the demo branch and its menu (schema/host/demo-cardapio.sql) in one
// transaction. Refuses when the demo branch is there already. Birthdays and
// order dates follow the clock (DateTime::now()).
void loadDemo(platform::db::Connection& connection);
// The demo branch code.
constexpr const char* kDemoFilial = "0001";
// The reference host's demo cancellation reasons (schema/host/demo-motivos.sql).
const char* demoReasonsScript();

// Progress of a long load: what is being written, how many done of how many.
using Progress = std::function<void(const std::string& what, int64_t done, int64_t total)>;

struct SynthResult {
    int64_t consumers = 0;
    int64_t orders = 0;
    int64_t items = 0;
    bool indexesRebuilt = false;  // the indexes were dropped and built after the rows
};

// Fills a synthetic branch (kSynthFilial) with `consumers` consumers of one
// client linked to it, each with `ordersPerConsumer` orders of two items.
// Creates the schema when it is missing. Everything goes in one transaction;
// on an empty database the secondary indexes are built after the rows.
// Refuses when the synthetic branch is there already.
SynthResult synth(platform::db::Connection& connection, int64_t consumers,
                  int64_t ordersPerConsumer, const Progress& progress = {});
constexpr const char* kSynthFilial = "0900";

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
// Creates the schema when the database has none. One transaction. Refuses
// with EDatabaseError when the branch has synthetic prices already, or when
// count is not between 1 and 9,999,999.
CatalogueSynthResult synthCatalogue(platform::db::Connection& connection,
                                    const std::string& cdFilial, int64_t count);

}  // namespace schema
