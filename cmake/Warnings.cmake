# Warnings for every target of ours; errors when DESK_WERROR is on (CI).
add_library(desk_warnings INTERFACE)
target_compile_options(desk_warnings INTERFACE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor)
if(DESK_WERROR)
  target_compile_options(desk_warnings INTERFACE -Werror)
endif()
