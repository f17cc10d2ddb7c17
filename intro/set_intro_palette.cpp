/*
 * Writes the palette from colour 0 on; the DAC advances its index after every third byte.
 */
#include "intro/intro_palette.h"
#include "intro/machine.h"

void SetIntroPalette() {
    PortOut(vga::DacWriteIndexPort, 0);
    for (uint16_t i = 0; i < PaletteEntries * 3; ++i) PortOut(vga::DacDataPort, IntroPalette[i]);
}
