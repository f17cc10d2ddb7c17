# The processor check of the DOS program runs under the Unicorn x86 emulator.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UNICORN REQUIRED IMPORTED_TARGET unicorn)
target_link_libraries(unit_tests PRIVATE PkgConfig::UNICORN)
add_dependencies(unit_tests processor_check_image)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/processor_check_test.cpp PROPERTIES
  COMPILE_DEFINITIONS PROCESSOR_CHECK_IMAGE="${PROCESSOR_CHECK_IMAGE}")
