# The man page, section 6, from the text of `dorvane --help`:
#   cmake -DPROGRAM=dorvane -DVERSION=x.y.z -DOUTPUT=dorvane.6 -P man_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${code}")
endif()

# roff: backslashes doubled, minus signs as \-.
function(roff text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(synopsis "")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^usage: dorvane (.*)$")
    roff("${CMAKE_MATCH_1}" text)
    string(APPEND synopsis "${text}\n")
  elseif(line MATCHES "^ +(\\[.*)$")  # the usage line continued
    roff("${CMAKE_MATCH_1}" text)
    string(APPEND synopsis "${text}\n")
  elseif(line MATCHES "^  (--[a-z-]+( [A-Z.]+)?) +(.*)$")
    roff("${CMAKE_MATCH_1}" name)
    roff("${CMAKE_MATCH_3}" text)
    string(REGEX REPLACE "^(\\\\-\\\\-[a-z\\\\-]+)" "\\\\fB\\1\\\\fR" name "${name}")
    string(APPEND options ".TP\n${name}\n${text}\n")
  elseif(line MATCHES "^ +(.*)$")  # an option's text continued
    roff("${CMAKE_MATCH_1}" text)
    string(APPEND options "${text}\n")
  endif()
endforeach()

file(WRITE ${OUTPUT} ".TH DORVANE 6 \"\" \"dorvane ${VERSION}\" \"Games\"
.SH NAME
dorvane \\- a 256\\-colour VGA intro on a small virtual PC
.SH SYNOPSIS
.nf
.B dorvane ${synopsis}.fi
.SH DESCRIPTION
The DOS intro dorvane.exe on Linux: its picture, 100 drifting dots, two
greeting texts scrolling one pixel per frame and the module tolvu.mod,
until a key is pressed. It runs the same code as the DOS program, on a
virtual PC with a VGA, a Sound Blaster, a BIOS and DOS files, and shows it
in a window, in the terminal, or nowhere (headless).
.SH OPTIONS
${options}.SH FILES
.TP
.I dorvane.exe, tolvu.mod
read from the virtual DOS's current directory (see \\fB\\-\\-drive\\fR);
installed in /usr/share/games/dorvane.
.SH EXIT STATUS
0 after a key; the DOS error number after a file failure (2: dorvane.exe
not found); 255 after Ctrl\\-C; 64 for a bad command line; 69 when the
chosen front end cannot start; 74 when a screenshot or recording could not
be written.
")
