# desk_embed_text(<target> NAMESPACE <ns> HEADER <header> ENTRIES <var>=<file> ...)
#
# Adds to <target> a generated source that holds each file as a string
# constant <ns>::<var>, declared by <header> (written by hand beside the
# target). The source is rebuilt when a file changes.
function(desk_embed_text target)
  cmake_parse_arguments(E "" "NAMESPACE;HEADER" "ENTRIES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp)
  set(files "")
  foreach(entry IN LISTS E_ENTRIES)
    string(FIND "${entry}" "=" at)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${entry}" ${from} -1 path)
    list(APPEND files ${path})
  endforeach()
  string(REPLACE ";" "|" joined "${E_ENTRIES}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNAMESPACE=${E_NAMESPACE} -DHEADER=${E_HEADER}
            "-DENTRIES=${joined}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/EmbedText.cmake
    COMMENT "Embedding the scripts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
