# The intro code both programs are built from (freestanding C++).
get_filename_component(DORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(GLOB INTRO_SOURCES CONFIGURE_DEPENDS
  ${DORVANE_ROOT}/core/*.cpp
  ${DORVANE_ROOT}/screen/*.cpp
  ${DORVANE_ROOT}/effects/*.cpp
  ${DORVANE_ROOT}/picture/*.cpp
  ${DORVANE_ROOT}/music/*.cpp
  ${DORVANE_ROOT}/platform/*.cpp)
