# The composer's tests, and tolvu.mod as the build composes it, played by libxmp.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/tolvu_module_test.cpp ${CMAKE_CURRENT_LIST_DIR}/module_oracle_test.cpp
  APPEND PROPERTY COMPILE_DEFINITIONS
  TOLVU_MODULE_FILE="${TOLVU_MODULE}" TOLVU_SCORE_FILE="${DORVANE_ROOT}/assets/music/tolvu.score")

# A bad score fails the composer with "file:line: what" and leaves no module.
add_test(NAME music.bad_score_fails
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/music/bad_score.sh $<TARGET_FILE:compose_module>)
