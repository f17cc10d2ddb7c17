# The intro code every machine is built from (freestanding C++).
get_filename_component(DORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(GLOB INTRO_SOURCES CONFIGURE_DEPENDS ${DORVANE_ROOT}/intro/*.cpp)
