// The interrupt controllers: an interrupt handler that does not chain to the
// BIOS ends the interrupt itself, at the slave (IRQ 8-15) and the master.
// Macros, for the DOS assembly too.
#pragma once

#define PIC_COMMAND_PORT 0x20
#define PIC_END_OF_INTERRUPT 0x20
#define PIC_SLAVE_COMMAND_PORT 0xA0
#define PIC_SLAVE_MASK_PORT 0xA1

#ifndef __ASSEMBLER__
#include <stdint.h>

namespace pic {

constexpr uint16_t CommandPort = PIC_COMMAND_PORT;
constexpr uint8_t EndOfInterrupt = PIC_END_OF_INTERRUPT;

}  // namespace pic
#endif
