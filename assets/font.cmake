# The virtual PC's 8x8 BIOS font and the VGA text mode's 8x16 one (each row twice),
# compiled from the one text drawing.
set(BIOS_FONT_DRAWING ${CMAKE_CURRENT_LIST_DIR}/font.txt)
add_custom_command(
  OUTPUT ${BIOS_FONT_SOURCE}
  COMMAND font_compiler ${BIOS_FONT_DRAWING} ${BIOS_FONT_SOURCE}
  DEPENDS font_compiler ${BIOS_FONT_DRAWING}
  COMMENT "Compiling the BIOS font drawing")
add_library(bios_font STATIC ${BIOS_FONT_SOURCE} ${DORVANE_ROOT}/machines/pc/bios_font.h)
target_include_directories(bios_font PUBLIC ${DORVANE_ROOT})
