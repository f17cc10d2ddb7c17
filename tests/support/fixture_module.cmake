# fixture_module NAME FILE: a module of the tests' fixture family, for the
# tests and benchmarks that hand one to a whole program.
include_guard(GLOBAL)
add_executable(fixture_module ${DORVANE_ROOT}/tests/support/fixture_module.cpp
  ${DORVANE_ROOT}/tests/player/fixture_modules.cpp)
target_include_directories(fixture_module PRIVATE ${DORVANE_ROOT})
target_link_libraries(fixture_module PRIVATE mod_writer)
