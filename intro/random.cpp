// The random generator both programs share: a 32-bit linear congruential
// generator seeded from the DOS clock.
#include "intro/machine.h"

static uint32_t RandomSeed;

void Randomize() { RandomSeed = ReadClockSeed(); }

uint16_t Random(uint16_t range) {
    RandomSeed = RandomSeed * 134775813u + 1;
    return static_cast<uint16_t>(((RandomSeed >> 16) * range) >> 16);
}
