# make run's configuration where the other parts' tools are missing (here
# hidden): one line each on standard error, naming the part, what it lacks
# and the group of scripts/install-deps that installs it; nothing else.
#   cmake -DSOURCE_DIR=dir -DSCRATCH=dir -P left_out.cmake
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH} --log-level=NOTICE
                        -DEMCMAKE=OFF -DHELP2MAN=OFF -DZIP_PROGRAM=OFF
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE said)
set(expected
  "Left out: the web page, for want of emcmake (scripts/install-deps web installs it)"
  "Left out: the man page and the Debian package, for want of help2man (scripts/install-deps dist installs it)"
  "Left out: the release zips, for want of zip (scripts/install-deps dist installs it)"
  "Left out: the tests, for want of the web page, the man page and the Debian package, the release zips (scripts/install-deps test installs it)"
  "Left out: make screenshots, for want of the web page (scripts/install-deps test installs it)")
list(JOIN expected "\n" expected)
if(NOT code EQUAL 0 OR NOT said STREQUAL "${expected}\n")
  message(FATAL_ERROR "configuration (${code}) said:\n${said}\nexpected:\n${expected}")
endif()
