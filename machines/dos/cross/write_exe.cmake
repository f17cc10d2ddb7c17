# Runs the EXE writer on a linked DOS program: the end of its BSS comes from
# the ELF's symbol table.
execute_process(COMMAND ${NM} -P -t d ${ELF} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "(^|\n)__bss_end [A-Za-z] 0*([0-9]+)")
  message(FATAL_ERROR "${ELF}: no __bss_end symbol")
endif()
execute_process(COMMAND ${WRITER} ${OUTPUT} ${PROGRAM} ${CMAKE_MATCH_2} ${PICTURE} COMMAND_ERROR_IS_FATAL ANY)
