# Wall time of one full cycle of both texts in the headless host program.
add_custom_target(headless_cycle
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/headless_cycle.sh ${INTRO_OUTPUT_DIR}
  DEPENDS dorvane dos_program
  USES_TERMINAL)
