# -DDORVANE_FUZZ=ON (with clang): coverage for libFuzzer in everything the
# fuzz targets link, and add_fuzz_target for the targets themselves. The
# fuzz_targets target builds them all with their seeds; fuzz_targets.txt in
# the build tree lists them for tests/fuzz/run.sh, one a line:
#   name program seed-folder
option(DORVANE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(DORVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL dorvane_write_fuzz_list)
endif()

# add_fuzz_target(name SEEDS folder SOURCES file... [LIBRARIES lib...] [DEPENDS target...])
# DEPENDS names the targets that fill the seed folder.
function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "SEEDS" "SOURCES;LIBRARIES;DEPENDS")
  add_executable(${name} ${fuzz_SOURCES})
  target_link_libraries(${name} PRIVATE ${fuzz_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name} ${fuzz_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY DORVANE_FUZZ_TARGETS "${name} $<TARGET_FILE:${name}> ${fuzz_SEEDS}")
endfunction()

function(dorvane_write_fuzz_list)
  get_property(lines GLOBAL PROPERTY DORVANE_FUZZ_TARGETS)
  list(JOIN lines "\n" content)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz_targets.txt CONTENT "${content}\n")
endfunction()
