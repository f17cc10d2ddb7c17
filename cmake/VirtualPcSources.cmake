# The virtual PC (C++20), for the Linux program and the page; and the page's
# worklet, our engine with the virtual PC's way into it.
get_filename_component(DORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
include(${DORVANE_ROOT}/cmake/PlayerSources.cmake)
file(GLOB VIRTUAL_PC_SOURCES CONFIGURE_DEPENDS ${DORVANE_ROOT}/machines/pc/*.cpp)
set(WORKLET_SOURCES ${HOST_PLAYER_SOURCES} ${DORVANE_ROOT}/machines/pc/engine_module.cpp
  ${DORVANE_ROOT}/machines/web/worklet/music_engine.cpp)
