// The seed for Randomize, read from the DOS clock (int 21h AH=2Ch: CX = hour
// and minute, DX = second and hundredths) as CX << 16 | DX.
#pragma once

#include <stdint.h>

uint32_t ReadClockSeed();
