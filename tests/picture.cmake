# The picture's tests use our PCX encoder and painter, and the built picture.
target_link_libraries(unit_tests PRIVATE picture_tools)
add_dependencies(unit_tests picture)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/picture_asset_test.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PICTURE_PCX_FILE="${PICTURE_PCX}" PICTURE_SOURCE_FOLDER="${DORVANE_ROOT}/assets/picture")

# The host program on the picture's error path and with a read-only file.
add_test(NAME picture.host_missing_executable
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/picture/missing_executable.sh $<TARGET_FILE:dorvane>)
add_test(NAME picture.host_read_only_executable
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/picture/read_only_executable.sh $<TARGET_FILE:dorvane> ${DOS_PROGRAM})
