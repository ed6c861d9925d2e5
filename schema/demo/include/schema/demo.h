#pragma once
// Data for a delivery desk database: the demo branch (docs/demo-data.md) and
// large synthetic branches for benchmarks and load tests. Built on the
// schema's public header and the numbering service only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/database.h"

namespace schema {

// Loads the demo branch in one transaction. Refuses when the demo branch is
// there already. Birthdays and order dates follow the clock (DateTime::now()).
void loadDemo(platform::db::Connection& connection);
// The demo branch code.
constexpr const char* kDemoFilial = "0001";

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

}  // namespace schema
