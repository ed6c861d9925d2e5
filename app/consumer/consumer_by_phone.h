#pragma once
// The consumer a caller's telephone belongs to, for the till's call notice:
// the active consumers of the branch having the number in any of their three
// telephone columns, as the desk identifies them.
#include <string>

#include "platform/db/database.h"

namespace app {

struct PhoneMatch {
    int count = 0;              // consumers with the number (at most 2 are counted)
    std::string cdConsumidor;   // the consumer, when exactly one has it
    std::string nmConsumidor;
};

PhoneMatch consumerByPhone(platform::db::Connection& db, const std::string& cdFilial,
                           const std::string& telephone);

}  // namespace app
