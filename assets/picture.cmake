# The intro's picture: painted from assets/picture/ and stored as PCX.
set(PICTURE_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/picture)
file(GLOB PICTURE_SOURCES CONFIGURE_DEPENDS ${PICTURE_SOURCE_DIR}/*.txt)
add_custom_command(OUTPUT ${PICTURE_PCX}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
  COMMAND make_picture ${PICTURE_SOURCE_DIR} ${PICTURE_PCX}
  DEPENDS make_picture ${PICTURE_SOURCES}
  COMMENT "Painting the picture")
add_custom_target(picture ALL DEPENDS ${PICTURE_PCX})
