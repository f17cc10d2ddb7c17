# Our MOD engine's tests (tests/player/): against libxmp, the loader, the mixer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBXMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)

# Module files compared with libxmp besides the generated ones, each a line:
# list(APPEND REFERENCE_MODULES <target that builds it> <file>)
set(REFERENCE_MODULES)
list(APPEND REFERENCE_MODULES tolvu_module ${INTRO_OUTPUT_DIR}/tolvu.mod)

file(GLOB PLAYER_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/player/*.cpp)
add_executable(player_tests ${PLAYER_TEST_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/real_mode_pc.cpp ${CMAKE_CURRENT_LIST_DIR}/elf_symbols.cpp)
target_include_directories(player_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(player_tests PRIVATE player mod_writer PkgConfig::LIBXMP PkgConfig::UNICORN GTest::gtest_main)
# The DOS build of the engine, run on the emulated PC.
add_dependencies(player_tests dos_program)
target_compile_definitions(player_tests PRIVATE ENGINE_PROBE="${ENGINE_PROBE}")
set(reference_files)
while(REFERENCE_MODULES)
  list(POP_FRONT REFERENCE_MODULES target path)
  add_dependencies(player_tests ${target})
  list(APPEND reference_files ${path})
endwhile()
list(JOIN reference_files "\\;" reference_files)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/player/reference_comparison_test.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "REFERENCE_MODULE_FILES=\"${reference_files}\"")
gtest_discover_tests(player_tests)
