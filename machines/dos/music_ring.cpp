/*
 * Keeps the ring filled ahead of the timer handler, block by block and downwards.
 */
#include "machines/dos/music_ring.h"

player::Player MusicEngine;
uint16_t Ring[RingSamples];
volatile uint16_t RingRead;
volatile uint16_t RingWrite;

namespace {
constexpr uint16_t RingMask = RingBytes - 1;
static_assert((RingBytes & RingMask) == 0, "a power of two");
}  // namespace

bool MixBlock() {
    // One word stays free: RingRead = RingWrite means empty.
    const uint16_t at = RingWrite;
    // First the words still waiting, then the free ones: with RingRead 4094 and RingWrite 3582,
    // 256 wait and 1791 are free.
    uint16_t count = static_cast<uint16_t>(((RingRead - at) & RingMask) / 2);
    count = static_cast<uint16_t>(RingSamples - 1 - count);
    if (count < MinBlockSamples) return false;
    if (count > MaxBlockSamples) count = MaxBlockSamples;
    if (count > at / 2 + 1) count = at / 2 + 1;  // down to the ring's first word
    player::MixSamples(MusicEngine, Ring + at / 2, count);
    // A block that ends on word 0 gives -2, which the mask turns into 4094, the last word.
    RingWrite = (at - count * 2) & RingMask;
    return true;
}

void StartRing() {
    // Mixing adds to what a word holds, so each starts at the bias.
    for (uint16_t& word : Ring) word = player::MixBias;
    RingRead = RingWrite = RingBytes - 2;
    while (MixBlock()) {
    }
}
