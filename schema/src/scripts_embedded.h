#pragma once
// The schema scripts, built in (see embed_scripts.cmake): the module's and
// the reference host's, per engine.
namespace schema::detail {
extern const char* const kSqliteScript;
extern const char* const kPostgresqlScript;
extern const char* const kHostSqliteScript;
extern const char* const kHostPostgresqlScript;
extern const char* const kHostAccessSqliteScript;
extern const char* const kHostAccessPostgresqlScript;
extern const char* const kHostCancellationSqliteScript;
extern const char* const kHostCancellationPostgresqlScript;
extern const char* const kHostPaymentSqliteScript;
extern const char* const kHostPaymentPostgresqlScript;
}  // namespace schema::detail
