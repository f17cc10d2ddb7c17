// The samples between our engine and the timer handler: a ring the handler
// takes one byte an interrupt from and FillRing tops up in blocks.
#pragma once

#include <stdint.h>

#include "player/player.h"

constexpr uint16_t RingBytes = 2048;    // as RingMask in timer_handler.s
constexpr uint16_t BlockSamples = 256;  // the handler calls FillRing at each multiple

extern player::Player MusicEngine;

extern "C" {
extern uint8_t Ring[RingBytes];
extern volatile uint16_t RingRead;   // the handler's next sample
extern volatile uint16_t RingWrite;  // where FillRing's next block goes
// Mixes blocks of MusicEngine into the ring while a whole block fits.
void FillRing();
}

// Empties the ring and fills it.
void StartRing();
