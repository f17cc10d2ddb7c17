# Our MOD engine (freestanding C++), for the host library and the DOS build.
get_filename_component(DORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(PLAYER_SOURCES
  ${DORVANE_ROOT}/player/disguised_formats.cpp
  ${DORVANE_ROOT}/player/effects.cpp
  ${DORVANE_ROOT}/player/mixer.cpp
  ${DORVANE_ROOT}/player/sequencer.cpp
  ${DORVANE_ROOT}/player/song_loader.cpp)
# What only the host and the page build: the smoother sound's mixer.
set(HOST_PLAYER_SOURCES ${PLAYER_SOURCES} ${DORVANE_ROOT}/player/smooth_mixer.cpp)
# On DOS the engine's bytes count: what makes its real-mode code smaller
# (on the link map, about 4 % fewer bytes than -Oz alone) at the same cost a
# mixed sample (make bench: DosMixInstructions, DosPlayerInterruptInstructions).
set(PLAYER_DOS_OPTIONS -fno-if-conversion -fno-inline-small-functions -fno-tree-ccp -fno-split-wide-types)
