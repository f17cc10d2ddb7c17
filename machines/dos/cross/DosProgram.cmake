# add_dos_program(<name> SOURCES <files...> [ENTRY <symbol>] [PICTURE <file.pcx>] OUTPUT <file.exe>)
#
# Builds a DOS .EXE with this tree's toolchain: .cpp (freestanding C++) and .s or .S
# (.code16 GNU assembly) sources, linked in the tiny model (with the link map
# <name>.map beside the ELF) and written by the EXE writer (load image padded
# to PictureOffset bytes, maximum allocation = minimum, so the program can
# EXEC others without shrinking itself), which prints the image's budget
# from the map.
#   ENTRY    link the start-up code and our run-time library (machines/dos),
#            which call this symbol (a [[noreturn]] C++ or extern "C"
#            function) with DS = ES = SS = CS; without ENTRY the sources give
#            `_start` in section .text.start themselves.
#   PICTURE  the file appended at PictureOffset.
#   OUTPUT   where the .EXE goes.
function(add_dos_program name)
  cmake_parse_arguments(PARSE_ARGV 1 DOS "" "ENTRY;PICTURE;OUTPUT" "SOURCES")
  set(elf ${name}.elf)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  add_executable(${elf} ${DOS_SOURCES})
  target_link_options(${elf} PRIVATE -T ${DOS_LINKER_SCRIPT} --gc-sections -z noexecstack --no-warn-rwx-segments
    -Map=${map})
  set_target_properties(${elf} PROPERTIES LINK_DEPENDS ${DOS_LINKER_SCRIPT})
  if(DOS_ENTRY)
    target_sources(${elf} PRIVATE $<TARGET_OBJECTS:dos_runtime>)
    target_link_options(${elf} PRIVATE --defsym=ProgramEntry=${DOS_ENTRY})
  endif()

  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${name}.bin)
  get_filename_component(output_dir ${DOS_OUTPUT} DIRECTORY)
  add_custom_command(OUTPUT ${DOS_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${elf}> ${binary}
    COMMAND ${EXE_WRITER} ${DOS_OUTPUT} ${binary} ${map} ${DOS_PICTURE}
    DEPENDS ${elf} ${EXE_WRITER} ${DOS_PICTURE}
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${DOS_OUTPUT})
endfunction()
