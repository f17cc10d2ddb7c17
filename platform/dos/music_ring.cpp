/*
 * Mixes the engine's samples into the ring ahead of its reader. FillRing moves RingWrite on by
 * whole blocks, and StartRing resets both indexes before the first fill.
 */
#include "platform/dos/music_ring.h"

player::Player MusicEngine;
uint8_t Ring[RingBytes];
volatile uint16_t RingRead;
volatile uint16_t RingWrite;

namespace {
constexpr uint16_t RingMask = RingBytes - 1;
static_assert((RingBytes & RingMask) == 0 && RingBytes % BlockSamples == 0, "whole blocks in a power of two");
}  // namespace

void FillRing() {
    // One byte stays free: RingRead = RingWrite means empty.
    while (((RingRead - RingWrite - 1) & RingMask) >= BlockSamples) {
        const uint16_t at = RingWrite;
        player::RenderSamples(MusicEngine, Ring + at, BlockSamples);
        RingWrite = (at + BlockSamples) & RingMask;
    }
}

void StartRing() {
    RingRead = 0;
    RingWrite = 0;
    // From empty, 2047 bytes count as free: seven blocks go in, and the 255 bytes left are too few
    // for another.
    FillRing();
}
