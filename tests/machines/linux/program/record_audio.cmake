# Records the music of a headless run twice and checks the WAV files:
#   cmake -DPROGRAM=path -DARGS="a|b" -DWORK_DIR=dir -DOUT=prefix -DEXPECT=music|silence -P record_audio.cmake
# Both runs must write the same bytes: the Sound Blaster's 8-bit mono PCM,
# with at least two seconds of sound that is not silence (music), or no
# samples (silence).
string(REPLACE "|" ";" args "${ARGS}")
foreach(run IN ITEMS 1 2)
  file(REMOVE ${OUT}${run}.wav)
  execute_process(COMMAND ${PROGRAM} ${args} --record-audio ${OUT}${run}.wav
    WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} ended with ${code}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}1.wav ${OUT}2.wav RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two runs with the same options recorded different files")
endif()

file(READ ${OUT}1.wav header LIMIT 44 HEX)
# RIFF, WAVE, fmt chunk of 16 bytes: PCM, 1 channel, rate, byte rate, 1-byte samples, 8 bits.
if(NOT header MATCHES "^52494646........57415645666d74201000000001000100(........)(........)0100080064617461(........)$")
  message(FATAL_ERROR "not an 8-bit mono PCM WAV header: ${header}")
endif()
set(rate_hex ${CMAKE_MATCH_1})
set(data_hex ${CMAKE_MATCH_3})
# Little-endian words to numbers.
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" data_hex ${data_hex})
math(EXPR data_bytes "0x${data_hex}")
file(SIZE ${OUT}1.wav size)
math(EXPR expected_size "44 + ${data_bytes}")
if(NOT size EQUAL expected_size)
  message(FATAL_ERROR "the data chunk says ${data_bytes} bytes, the file has ${size}")
endif()

if(EXPECT STREQUAL "silence")
  if(NOT data_bytes EQUAL 0)
    message(FATAL_ERROR "${data_bytes} bytes of sound where no music could play")
  endif()
  return()
endif()
if(NOT rate_hex STREQUAL "e02e0000")
  message(FATAL_ERROR "rate ${rate_hex}, expected 12000 Hz (e02e0000)")
endif()
if(data_bytes LESS 24000)  # two seconds at 12000 Hz
  message(FATAL_ERROR "only ${data_bytes} bytes of sound")
endif()
# A quarter of a second into the music: not all silence (80h).
file(READ ${OUT}1.wav sound OFFSET 3044 LIMIT 2000 HEX)
string(REPEAT "80" 2000 silence)
if(sound STREQUAL silence)
  message(FATAL_ERROR "the music is silent")
endif()
