# The exit codes the man page names, read from the code that names them:
# exit_code(VARIABLE FILE CONSTANT) sets VARIABLE to CONSTANT's value in FILE
# (a line `constexpr <type> CONSTANT = <number>;` or `#define CONSTANT <number>`).
function(exit_code variable file constant)
  file(STRINGS ${file} lines REGEX "(constexpr [a-z0-9_]+ ${constant} =|#define ${constant}) [0-9]+")
  if(NOT lines MATCHES "${constant}( =)? ([0-9]+)")
    message(FATAL_ERROR "${file} names no ${constant}")
  endif()
  set(${variable} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

exit_code(USAGE_EXIT_CODE ${DORVANE_ROOT}/machines/linux/host_program.h UsageExitCode)
exit_code(UNAVAILABLE_EXIT_CODE ${DORVANE_ROOT}/machines/linux/host_program.h UnavailableExitCode)
exit_code(OUTPUT_FILE_EXIT_CODE ${DORVANE_ROOT}/machines/linux/host_program.h OutputFileExitCode)
exit_code(SIGNAL_EXIT_BASE ${DORVANE_ROOT}/machines/linux/signals.h SignalExitBase)
exit_code(DOS_FILE_NOT_FOUND ${DORVANE_ROOT}/hardware/dos_errors.h FileNotFound)
exit_code(DOS_ACCESS_DENIED ${DORVANE_ROOT}/hardware/dos_errors.h AccessDenied)
exit_code(DOS_SHORT_READ ${DORVANE_ROOT}/hardware/dos_errors.h DOS_SHORT_READ)
