# Facts the code names once, read from the code for the files the build
# writes around it (the man page, the DOSBox configurations, the page's
# scripts): code_fact(VARIABLE FILE CONSTANT) sets VARIABLE to CONSTANT's
# value in FILE, from a line `constexpr <type> CONSTANT = <number>;` or
# `#define CONSTANT <number or "text">`; numbers as written (0x220, 70086),
# text without its quotes.
get_filename_component(DORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

function(code_fact variable file constant)
  file(STRINGS ${file} lines REGEX "(constexpr [a-z0-9_:]+ ${constant} =|#define ${constant}) ")
  if(lines MATCHES "${constant}( =)? ([0-9][0-9.xXa-fA-F]*)")
    set(${variable} ${CMAKE_MATCH_2} PARENT_SCOPE)
  elseif(lines MATCHES "#define ${constant} \"([^\"]*)\"")
    set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${file} names no ${constant}")
  endif()
endfunction()

# The Sound Blaster's base port, as DOSBox's sbbase takes it: hex digits.
code_fact(dsp_base ${DORVANE_ROOT}/hardware/dsp_ports.h DSP_STANDARD_BASE)
string(REGEX REPLACE "^0[xX]" "" DSP_BASE_HEX ${dsp_base})
code_fact(VGA_FRAME_MILLIHERTZ ${DORVANE_ROOT}/hardware/vga_registers.h VGA_FRAME_MILLIHERTZ)
code_fact(PICTURE_OFFSET ${DORVANE_ROOT}/intro/load_picture.h PictureOffset)
code_fact(INTRO_MIX_RATE ${DORVANE_ROOT}/intro/music_settings.h INTRO_MIX_RATE)

# runtime_error_report(VARIABLE NUMBER): the run-time error report for error
# NUMBER as the man page shows it, the location as SSSS:OOOO.
function(runtime_error_report variable number)
  code_fact(report ${DORVANE_ROOT}/hardware/dos_errors.h RUNTIME_ERROR_REPORT)
  string(REPLACE "\\r\\n" "" report "${report}")
  string(LENGTH "00${number}" length)
  math(EXPR from "${length} - 3")
  string(SUBSTRING "00${number}" ${from} 3 digits)
  string(REPLACE "000 at 0000:0000" "${digits} at SSSS:OOOO" report "${report}")
  set(${variable} "${report}" PARENT_SCOPE)
endfunction()
