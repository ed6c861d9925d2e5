# desk_add_db_test(NAME SOURCES <files> LIBS <libs>): a test executable over the
# engine-parameterised DbTest fixture. Its cases are registered twice with CTest,
# ".../SQLite" cases with the label "sqlite" and ".../PostgreSQL" ones with the
# label "postgresql", so each engine's run can be chosen with ctest -L.
include(GoogleTest)
function(desk_add_db_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock desk_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  foreach(engine IN ITEMS SQLite PostgreSQL)
    string(TOLOWER ${engine} label)
    gtest_discover_tests(${name} TEST_FILTER "*/${engine}" DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label}
                 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
