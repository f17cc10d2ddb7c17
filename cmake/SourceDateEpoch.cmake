# Every date the release carries (the changelog, the man page, the files'
# times in the package and the zips) is SOURCE_DATE_EPOCH, as in Debian's
# reproducible builds: the environment's where it is set, else the last
# commit's time, else (a tree without its history) the time of this file.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  if(Git_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    # A new commit configures the tree again.
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} rev-parse --path-format=absolute
                            --git-path logs/HEAD
      OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(head_log AND EXISTS ${head_log})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
    endif()
  endif()
  if(NOT SOURCE_DATE_EPOCH)
    file(TIMESTAMP ${CMAKE_CURRENT_LIST_FILE} SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH '${SOURCE_DATE_EPOCH}' is no number of seconds")
endif()
# string(TIMESTAMP) follows it from here on; rules whose output holds it
# depend on this file, changed only when the date is.
set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE_EPOCH})
set(SOURCE_DATE_EPOCH_FILE ${CMAKE_BINARY_DIR}/source_date_epoch)
file(CONFIGURE OUTPUT ${SOURCE_DATE_EPOCH_FILE} CONTENT "${SOURCE_DATE_EPOCH}\n")
