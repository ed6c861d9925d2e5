# Writes OUT: a C++ source holding the files SQLITE and POSTGRESQL as raw
# string literals.
function(embed var file)
  file(READ ${file} text)
  string(FIND "${text}" ")SQL\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw-string delimiter )SQL\"")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
embed(sqlite_text ${SQLITE})
embed(postgresql_text ${POSTGRESQL})
file(WRITE ${OUT}.tmp
"// Generated from schema/sqlite.sql and schema/postgresql.sql; do not edit.
#include \"scripts_embedded.h\"

namespace schema::detail {
const char* const kSqliteScript = R\"SQL(${sqlite_text})SQL\";
const char* const kPostgresqlScript = R\"SQL(${postgresql_text})SQL\";
}  // namespace schema::detail
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
