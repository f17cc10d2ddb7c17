# The parts of the build beyond the intro's programs, each built where its
# tools are found: `make run` installs only what the programs need
# (scripts/install-deps run), and a default build leaves out a part whose
# tools are missing, saying so. `make test` installs everything and asks for
# every part with -DDORVANE_ALL_PARTS=ON, where a missing tool fails the
# configuration instead.
option(DORVANE_ALL_PARTS "Fail where a part's tools are missing instead of leaving the part out" OFF)

# part(NAME "what it is" GROUP group REQUIRES variable...): NAME_BUILT is ON
# when every variable is true (a package's _FOUND, a program's path, another
# part's _BUILT), else OFF, and the configuration says so in one line: what
# it leaves out, for want of what, and the group of scripts/install-deps
# that installs it.
function(part name what)
  cmake_parse_arguments(PARSE_ARGV 2 part "" "GROUP" "REQUIRES")
  set_property(GLOBAL PROPERTY DORVANE_PART_${name} "${what}")
  set(missing)
  foreach(variable IN LISTS part_REQUIRES)
    if(${variable})
      continue()
    elseif(variable MATCHES "^(.*)_BUILT$")
      get_property(other GLOBAL PROPERTY DORVANE_PART_${CMAKE_MATCH_1})
      list(APPEND missing "${other}")
    else()
      string(REGEX REPLACE "^TEST_PROGRAM_|_FOUND$|_PROGRAM$" "" tool "${variable}")
      string(TOLOWER "${tool}" tool)
      list(APPEND missing ${tool})
    endif()
  endforeach()
  list(JOIN missing ", " missing)
  if(missing AND DORVANE_ALL_PARTS)
    message(FATAL_ERROR "${what} needs ${missing}: scripts/install-deps ${part_GROUP} installs it")
  elseif(missing)
    message(NOTICE "Left out: ${what}, for want of ${missing} (scripts/install-deps ${part_GROUP} installs it)")
    set(${name}_BUILT OFF PARENT_SCOPE)
  else()
    set(${name}_BUILT ON PARENT_SCOPE)
  endif()
endfunction()

find_package(GTest QUIET)
find_package(benchmark QUIET)
pkg_check_modules(UNICORN QUIET IMPORTED_TARGET unicorn)
pkg_check_modules(WEBP_DEMUX QUIET IMPORTED_TARGET libwebpdemux)
pkg_check_modules(SDL1 QUIET IMPORTED_TARGET sdl)  # DOSBox's, for its tests' capture key
find_package(Python3 QUIET COMPONENTS Interpreter)
# The browser tests' Python: Debian's, with the Selenium and Pillow that
# scripts/install-deps installs (a python3 earlier in PATH may lack them).
find_program(BROWSER_TESTS_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(SELENIUM_AND_PILLOW_FOUND OFF)
if(BROWSER_TESTS_PYTHON)
  execute_process(COMMAND ${BROWSER_TESTS_PYTHON} -c "import selenium, PIL"
    RESULT_VARIABLE import_status OUTPUT_QUIET ERROR_QUIET)
  if(import_status EQUAL 0)
    set(SELENIUM_AND_PILLOW_FOUND ON)
  endif()
endif()
find_program(EMCMAKE emcmake)
find_program(HELP2MAN help2man)
find_program(ZIP_PROGRAM zip)
# Programs the tests run.
set(TEST_PROGRAMS dosbox Xvfb xauth tmux script lintian desktop-file-validate appstreamcli chromium chromedriver)
set(test_programs_found)
foreach(program IN LISTS TEST_PROGRAMS)
  string(MAKE_C_IDENTIFIER "TEST_PROGRAM_${program}" variable)
  find_program(${variable} ${program})
  list(APPEND test_programs_found ${variable})
endforeach()

part(WEB_PAGE "the web page" GROUP web REQUIRES EMCMAKE)
part(MAN_PAGE "the man page and the Debian package" GROUP dist REQUIRES HELP2MAN)
part(RELEASE_ZIPS "the release zips" GROUP dist REQUIRES ZIP_PROGRAM)
part(BENCHMARKS "the benchmarks" GROUP bench REQUIRES benchmark_FOUND GTest_FOUND UNICORN_FOUND)
part(TESTS "the tests" GROUP test REQUIRES GTest_FOUND UNICORN_FOUND WEBP_DEMUX_FOUND SDL1_FOUND Python3_FOUND
  SELENIUM_AND_PILLOW_FOUND WEB_PAGE_BUILT MAN_PAGE_BUILT RELEASE_ZIPS_BUILT
  ${test_programs_found})
