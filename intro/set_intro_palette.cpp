#include "intro/intro_palette.h"
#include "intro/machine.h"

namespace {
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
}  // namespace

void SetIntroPalette() {
    PortOut(DacWriteIndexPort, 0);
    for (uint16_t i = 0; i < PaletteEntries * 3; ++i) PortOut(DacDataPort, IntroPalette[i]);
}
