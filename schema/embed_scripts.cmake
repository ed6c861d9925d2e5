# Writes OUT: a C++ source that defines, in namespace schema::detail, one
# `const char* const NAME` per NAME=FILE pair of SCRIPTS (pairs separated by
# commas), each holding its file as a raw string literal.
string(REPLACE "," ";" pairs "${SCRIPTS}")
set(definitions "")
set(sources "")
foreach(pair IN LISTS pairs)
  string(FIND "${pair}" "=" at)
  string(SUBSTRING "${pair}" 0 ${at} name)
  math(EXPR from "${at} + 1")
  string(SUBSTRING "${pair}" ${from} -1 file)
  file(READ ${file} text)
  string(FIND "${text}" ")SQL\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw-string delimiter )SQL\"")
  endif()
  get_filename_component(shown ${file} NAME)
  string(APPEND sources " ${shown}")
  string(APPEND definitions "const char* const ${name} = R\"SQL(${text})SQL\";\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from${sources}; do not edit.
#include \"${HEADER}\"

namespace schema::detail {
${definitions}}  // namespace schema::detail
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
