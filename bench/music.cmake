# The music benchmark plays the built tolvu.mod.
add_dependencies(benchmarks tolvu_module)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/music_bench.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  INTRO_FOLDER="${INTRO_OUTPUT_DIR}")
