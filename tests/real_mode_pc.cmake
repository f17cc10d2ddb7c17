# Tests of the DOS program's own code on an emulated real-mode PC (Unicorn):
# the processor check alone, and dorvane.exe's run-time library.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)
target_sources(unit_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/real_mode_pc.cpp ${CMAKE_CURRENT_LIST_DIR}/elf_symbols.cpp)
target_link_libraries(unit_tests PRIVATE PkgConfig::UNICORN)
add_dependencies(unit_tests processor_check_image dos_program)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/processor_check_test.cpp PROPERTIES
  COMPILE_DEFINITIONS PROCESSOR_CHECK_IMAGE="${PROCESSOR_CHECK_IMAGE}")
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dos_runtime_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "DOS_PROGRAM=\"${DOS_PROGRAM}\";DOS_PROGRAM_ELF=\"${DOS_PROGRAM_ELF}\"")
