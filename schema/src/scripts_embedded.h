#pragma once
// The schema scripts, built in (see embed_scripts.cmake).
namespace schema::detail {
extern const char* const kSqliteScript;
extern const char* const kPostgresqlScript;
}  // namespace schema::detail
