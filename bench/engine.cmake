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
