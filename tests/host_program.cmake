# End-to-end runs of the host program `dorvane` from the intro's folder.
set(HOST_RUN ${CMAKE_CURRENT_LIST_DIR}/host_program/run.cmake)
set(HOST_RUN_DIR ${CMAKE_CURRENT_BINARY_DIR}/host_program)
file(MAKE_DIRECTORY ${HOST_RUN_DIR})

# host_program_test(name ARGS a|b EXIT n [DIR dir] [STDOUT re] [STDERR re] [other -D settings...])
function(host_program_test name)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "ARGS;EXIT;DIR;STDOUT;STDERR;PROGRAM" "DEFINE")
  if(NOT run_DIR)
    set(run_DIR ${INTRO_OUTPUT_DIR})
  endif()
  if(NOT run_PROGRAM)
    set(run_PROGRAM ${HOST_PROGRAM})
  endif()
  set(defines -DPROGRAM=${run_PROGRAM} "-DARGS=${run_ARGS}" -DWORK_DIR=${run_DIR} -DEXPECT_EXIT=${run_EXIT})
  foreach(stream IN ITEMS STDOUT STDERR)
    if(DEFINED run_${stream})
      list(APPEND defines "-DEXPECT_${stream}=${run_${stream}}")
    endif()
  endforeach()
  foreach(define IN LISTS run_DEFINE)
    list(APPEND defines "-D${define}")
  endforeach()
  add_test(NAME host_program.${name} COMMAND ${CMAKE_COMMAND} ${defines} -P ${HOST_RUN})
endfunction()

host_program_test(headless_run_ends_with_0 ARGS "--headless|--key-after-frames|8" EXIT 0 STDOUT "^$")
host_program_test(screenshot_is_a_320x200_png
  ARGS "--headless|--key-after-frames|8|--screenshot|${HOST_RUN_DIR}/shot.png" EXIT 0
  DEFINE EXPECT_PNG=${HOST_RUN_DIR}/shot.png)
host_program_test(help ARGS "--help" EXIT 0 STDOUT "^usage: dorvane \\[--window \\| --terminal \\| --headless\\]")
host_program_test(ctrl_c_ends_with_255_silently
  PROGRAM timeout ARGS "--preserve-status|-s|INT|1|${HOST_PROGRAM}|--headless" EXIT 255 STDOUT "^$")
host_program_test(window_under_xvfb_shows_frames
  PROGRAM xvfb-run ARGS "-a|${HOST_PROGRAM}|--window|--key-after-frames|30|--screenshot|${HOST_RUN_DIR}/window.png"
  EXIT 0 DEFINE EXPECT_PNG=${HOST_RUN_DIR}/window.png)
# Without a front-end option: the window where a display exists, else the
# terminal, which takes the screen with ESC [?1049h.
string(ASCII 27 escape)
host_program_test(default_front_end_with_a_display_is_the_window
  PROGRAM xvfb-run ARGS "-a|${HOST_PROGRAM}|--key-after-frames|30" EXIT 0 STDOUT "^$")
host_program_test(default_front_end_without_a_display_is_the_terminal
  PROGRAM env ARGS "-u|DISPLAY|-u|WAYLAND_DISPLAY|${HOST_PROGRAM}|--key-after-frames|30" EXIT 0
  STDOUT "^${escape}\\[\\?1049h")
# Two xvfb-run -a started at once may pick the same display number.
set_tests_properties(host_program.window_under_xvfb_shows_frames
  host_program.default_front_end_with_a_display_is_the_window PROPERTIES RESOURCE_LOCK xvfb)
host_program_test(window_without_a_display_is_unavailable
  PROGRAM env ARGS "-u|DISPLAY|-u|WAYLAND_DISPLAY|${HOST_PROGRAM}|--window" EXIT 69
  STDOUT "^$" STDERR "dorvane: no display to open a window on")
host_program_test(terminal_leaves_the_key_for_the_shell
  PROGRAM ${CMAKE_CURRENT_LIST_DIR}/host_program/terminal_key.sh ARGS ${HOST_PROGRAM} EXIT 0
  STDOUT "^exit=0\nshell-read=x\n$")
host_program_test(unreadable_executable_is_runtime_error_5
  DIR ${HOST_RUN_DIR}/unreadable ARGS "--headless|--key-after-frames|8" EXIT 5
  STDOUT "^Runtime error 005 at [0-9A-F][0-9A-F][0-9A-F][0-9A-F]:[0-9A-F][0-9A-F][0-9A-F][0-9A-F]\\.\r\n$"
  DEFINE COPY=${DOS_PROGRAM} COPY_PERMISSIONS=OWNER_WRITE AS_NOBODY=1)

# Bad command lines: a message and exit code 64 before the intro starts.
set(BAD_COMMAND_LINES
  "unknown_option:--bogus"
  "bare_word:headless"
  "two_front_ends:--window|--headless"
  "same_front_end_and_another:--headless|--headless|--terminal"
  "frames_missing:--headless|--key-after-frames"
  "frames_not_a_number:--key-after-frames|ten"
  "frames_negative:--key-after-frames|-3"
  "frames_trailing_letters:--key-after-frames|12x"
  "screenshot_missing:--headless|--screenshot"
  "screenshot_unwritable:--headless|--screenshot|${HOST_RUN_DIR}/no/such/folder/shot.png")
foreach(case IN LISTS BAD_COMMAND_LINES)
  string(REGEX REPLACE ":.*" "" name "${case}")
  string(REGEX REPLACE "^[^:]*:" "" arguments "${case}")
  host_program_test(bad_command_line.${name} ARGS "${arguments}" EXIT 64 STDOUT "^$" STDERR "^dorvane: [^\n]+\n$")
endforeach()

# The terminal front end's scaling is tested in-process.
target_link_libraries(unit_tests PRIVATE host_program)
