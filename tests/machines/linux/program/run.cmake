# Runs a program once and checks how it ended, for end-to-end tests:
#   cmake -DPROGRAM=path -DARGS="a|b" -DWORK_DIR=dir -DEXPECT_EXIT=n
#         [-DEXPECT_STDOUT=regex] [-DEXPECT_STDERR=regex] [-DEXPECT_PNG=file]
#         [-DCOPY=file -DCOPY_PERMISSIONS="OWNER_READ|WORLD_READ"] [-DAS_NOBODY=1]
#         -P run.cmake
# COPY puts `file` into a fresh WORK_DIR with those permissions; AS_NOBODY runs
# the program through as_nobody.sh.
string(REPLACE "|" ";" args "${ARGS}")
set(prefix)
if(DEFINED COPY)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR})
  string(REPLACE "|" ";" permissions "${COPY_PERMISSIONS}")
  file(COPY ${COPY} DESTINATION ${WORK_DIR} FILE_PERMISSIONS ${permissions})
endif()
if(AS_NOBODY)
  set(prefix sh ${CMAKE_CURRENT_LIST_DIR}/as_nobody.sh)
  file(CHMOD ${WORK_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
if(DEFINED EXPECT_PNG)
  file(REMOVE ${EXPECT_PNG})
endif()

execute_process(COMMAND ${prefix} ${PROGRAM} ${args}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)

set(failures)
if(NOT code STREQUAL EXPECT_EXIT)
  list(APPEND failures "exit code ${code}, expected ${EXPECT_EXIT}")
endif()
foreach(stream IN ITEMS STDOUT STDERR)
  if(stream STREQUAL "STDOUT")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(DEFINED EXPECT_${stream} AND NOT text MATCHES "${EXPECT_${stream}}")
    list(APPEND failures "${stream} does not match '${EXPECT_${stream}}'")
  endif()
endforeach()
if(DEFINED EXPECT_PNG)
  # Signature, then IHDR: width 320, height 200, 8 bits, colour type 2 (RGB).
  if(NOT EXISTS ${EXPECT_PNG})
    list(APPEND failures "${EXPECT_PNG} was not written")
  else()
    file(READ ${EXPECT_PNG} head LIMIT 26 HEX)
    if(NOT head MATCHES "^89504e470d0a1a0a0000000d4948445200000140000000c80802$")
      list(APPEND failures "${EXPECT_PNG} is no 320x200 RGB PNG: ${head}")
    endif()
  endif()
endif()
if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "${PROGRAM} ${ARGS}:\n  ${failures}\nstdout: ${out}\nstderr: ${err}")
endif()
