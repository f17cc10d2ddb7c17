# LoadPicture's benchmark reads the built picture.
add_dependencies(benchmarks picture)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/load_picture_bench.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PICTURE_PCX_FILE="${PICTURE_PCX}")
