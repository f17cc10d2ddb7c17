# The engine's benchmarks: the host library, and its DOS build on the
# emulated PC of the tests.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)
set(test_dir ${DORVANE_ROOT}/tests)
target_sources(benchmarks PRIVATE
  ${test_dir}/player/fixture_modules.cpp ${test_dir}/player/dos_engine.cpp
  ${test_dir}/support/real_mode_pc.cpp ${test_dir}/support/elf_symbols.cpp)
target_include_directories(benchmarks PRIVATE ${DORVANE_ROOT} ${test_dir})
target_link_libraries(benchmarks PRIVATE player mod_writer PkgConfig::UNICORN)
target_compile_definitions(benchmarks PRIVATE ENGINE_PROBE="${ENGINE_PROBE}")
add_dependencies(benchmarks dos_program)

# The module of two-word loops at the top on every channel, for
# bench/dos_frame_rate.sh -m build/bench/two_word_loops.mod.
include(${test_dir}/support/fixture_module.cmake)
add_custom_command(OUTPUT two_word_loops.mod
  COMMAND fixture_module two-word-loops two_word_loops.mod
  DEPENDS fixture_module
  VERBATIM)
add_custom_target(bench_modules ALL DEPENDS two_word_loops.mod)
