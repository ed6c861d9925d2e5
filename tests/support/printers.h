#pragma once
// How test failures print our values: a variant by its description, an engine
// by its name. GoogleTest finds these by argument-dependent look-up, so each
// lives in its type's namespace.
#include <ostream>

#include "platform/data/variant.h"
#include "platform/db/database.h"

namespace platform {
inline void PrintTo(const Variant& v, std::ostream* os) { *os << v.describe(); }
}  // namespace platform

namespace platform::db {
inline void PrintTo(Engine e, std::ostream* os) { *os << engineName(e); }
}  // namespace platform::db
