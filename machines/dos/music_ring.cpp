#include "machines/dos/music_ring.h"

player::Player MusicEngine;
uint8_t Ring[RingBytes];
volatile uint16_t RingRead;
volatile uint16_t RingWrite;

namespace {
constexpr uint16_t RingMask = RingBytes - 1;
static_assert((RingBytes & RingMask) == 0, "a power of two");
}  // namespace

bool MixBlock() {
    // One byte stays free: RingRead = RingWrite means empty.
    const uint16_t at = RingWrite;
    uint16_t count = (RingRead - at - 1) & RingMask;
    if (count < MinBlockSamples) return false;
    if (count > MaxBlockSamples) count = MaxBlockSamples;
    if (count > RingBytes - at) count = RingBytes - at;
    player::RenderSamples(MusicEngine, Ring + at, count);
    RingWrite = (at + count) & RingMask;
    return true;
}

void StartRing() {
    RingRead = 0;
    RingWrite = 0;
    while (MixBlock()) {
    }
}
