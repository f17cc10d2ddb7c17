# The picture's tests use our PCX encoder and painter, and the built picture.
target_link_libraries(unit_tests PRIVATE picture_tools)
add_dependencies(unit_tests picture)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/picture_asset_test.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PICTURE_PCX_FILE="${PICTURE_PCX}" PICTURE_SOURCE_FOLDER="${DORVANE_ROOT}/assets/picture")
