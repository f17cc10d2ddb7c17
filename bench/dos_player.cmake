# The DOS module player on the emulated PC of the tests (fake_dos), and the
# DOS image's size.
find_package(GTest REQUIRED)
target_sources(benchmarks PRIVATE ${DORVANE_ROOT}/tests/support/fake_dos.cpp)
target_link_libraries(benchmarks PRIVATE GTest::gtest)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/dos_player_bench.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  DOS_PROGRAM="${DOS_PROGRAM}" DOS_PROGRAM_ELF="${DOS_PROGRAM_ELF}" TOLVU_MODULE="${TOLVU_MODULE}")
add_dependencies(benchmarks tolvu_module)
