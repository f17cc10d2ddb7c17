# Recording the whole text cycle headless to each video format, against the
# intro's own time: bench/video_recording.sh.
add_custom_target(video_recording
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/video_recording.sh ${INTRO_OUTPUT_DIR}
  DEPENDS dorvane dos_program tolvu_module
  USES_TERMINAL)
