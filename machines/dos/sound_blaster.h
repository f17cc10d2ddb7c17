// The Sound Blaster's DSP as the module player drives it: found by a reset
// that waits for its answer, then written a byte at a time.
#pragma once

#include <stdint.h>

// base + 0Ch of the DSP that answered FindDsp, 0 when none did. The timer
// handler writes through it.
extern "C" uint16_t DspWritePort;

// Resets the DSP on the bases 210h-260h in turn until one answers 0AAh.
void FindDsp();

// Waits until the DSP takes a byte (bit 7 of base + 0Ch clear), then writes it.
void WriteDsp(uint8_t value);
