#pragma once
// The schema scripts, built in (see embed_scripts.cmake): the module's and
// the reference host's, per engine.
namespace schema::detail {
extern const char* const kSqliteScript;
extern const char* const kPostgresqlScript;
extern const char* const kHostSqliteScript;
extern const char* const kHostPostgresqlScript;
}  // namespace schema::detail
