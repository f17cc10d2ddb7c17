# The DOS module player on the emulated PC of the tests (fake_dos), and the
# DOS image's size.
find_package(GTest REQUIRED)
target_sources(benchmarks PRIVATE ${DORVANE_ROOT}/tests/support/fake_dos.cpp)
target_link_libraries(benchmarks PRIVATE GTest::gtest)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/dos_player_bench.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  DOS_PROGRAM="${DOS_PROGRAM}" DOS_PROGRAM_MAP="${DOS_PROGRAM_MAP}" TOLVU_MODULE="${TOLVU_MODULE}")
target_link_libraries(benchmarks PRIVATE exe_image)
add_dependencies(benchmarks tolvu_module)
