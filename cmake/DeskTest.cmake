# desk_add_test(<name> [LABELS <label>] SOURCES <files> LIBS <libs> [ENGINES] [GUI | CORE])
#
# The one way to add a test program: it is built from SOURCES, linked with
# LIBS and GoogleTest, and its cases are registered with CTest one by one.
#   LABELS   the label of its cases. One label only: gtest_discover_tests
#            splits a list, so a combined label is written "gui-sqlite".
#   ENGINES  the program runs the engine-parameterised cases of
#            test_support::DbTest (tests/support/db_test.h). Cases ".../SQLite"
#            are registered with the label "sqlite" and ".../PostgreSQL" ones
#            with "postgresql" ("<label>-sqlite", "<label>-postgresql" when
#            LABELS is given), so that ctest -L chooses an engine. Its other
#            cases carry LABELS; without LABELS only the engine cases count.
#   GUI      the program's main holds the one QApplication of the run
#            (tests/support/gui_main.cpp, which also chooses the offscreen
#            platform, the only place that does).
#   CORE     the program's main holds the one QCoreApplication of the run
#            (tests/support/core_main.cpp): an event loop without widgets.
include(GoogleTest)

function(desk_add_test name)
  cmake_parse_arguments(T "ENGINES;GUI;CORE" "LABELS" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "desk_add_test(${name}): SOURCES is required")
  endif()
  if(T_GUI AND T_CORE)
    message(FATAL_ERROR "desk_add_test(${name}): GUI and CORE exclude each other")
  endif()
  if(NOT T_ENGINES AND NOT T_LABELS)
    message(FATAL_ERROR "desk_add_test(${name}): LABELS is required without ENGINES")
  endif()
  add_executable(${name} ${T_SOURCES})
  set(libs ${T_LIBS})
  if(T_ENGINES)
    list(APPEND libs test_support)
  endif()
  if(T_GUI)
    list(APPEND libs test_gui_main)
  elseif(T_CORE)
    list(APPEND libs test_core_main)
  else()
    list(APPEND libs GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock desk_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)

  if(NOT T_ENGINES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${T_LABELS})
    return()
  endif()
  foreach(engine IN ITEMS SQLite PostgreSQL)
    string(TOLOWER ${engine} label)
    if(T_LABELS)
      set(label "${T_LABELS}-${label}")
    endif()
    gtest_discover_tests(${name} TEST_FILTER "*/${engine}" DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label})
  endforeach()
  if(T_LABELS)
    gtest_discover_tests(${name} TEST_FILTER "-*/SQLite:*/PostgreSQL" DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${T_LABELS})
  endif()
endfunction()
