# The intro's picture: painted from assets/picture/ and stored as PCX.
add_library(picture_tools STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pcx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_sources.cpp
  ${DORVANE_ROOT}/picture/intro_palette.cpp)
target_include_directories(picture_tools PUBLIC ${DORVANE_ROOT})

add_executable(make_picture ${CMAKE_CURRENT_LIST_DIR}/make_picture.cpp)
target_link_libraries(make_picture PRIVATE picture_tools)

set(PICTURE_SOURCE_DIR ${DORVANE_ROOT}/assets/picture)
file(GLOB PICTURE_SOURCES CONFIGURE_DEPENDS ${PICTURE_SOURCE_DIR}/*.txt)
add_custom_command(OUTPUT ${PICTURE_PCX}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
  COMMAND make_picture ${PICTURE_SOURCE_DIR} ${PICTURE_PCX}
  DEPENDS make_picture ${PICTURE_SOURCES}
  COMMENT "Painting the picture")
add_custom_target(picture ALL DEPENDS ${PICTURE_PCX})
