# -DDORVANE_FUZZ=ON (with clang, make fuzz): coverage for libFuzzer in
# everything the fuzz targets link, and add_fuzz_target for the targets
# themselves. fuzz_targets builds them all, with their seeds.
option(DORVANE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(DORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
endif()

# add_fuzz_target(name SOURCES file... [LIBRARIES lib...] [SEEDS target])
# The program lands at the top of the build tree, as make fuzz expects it;
# the SEEDS target fills seeds/<name> there.
function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "SEEDS" "SOURCES;LIBRARIES")
  add_executable(${name} ${fuzz_SOURCES})
  target_link_libraries(${name} PRIVATE ${fuzz_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  add_dependencies(fuzz_targets ${name} ${fuzz_SEEDS})
endfunction()
