// The module player, a component of the machine: it loads a four-channel MOD
// module from a file and plays it through the Sound Blaster in the
// background. Freestanding, like machine.h; its four operations, in the
// order they are called.
#pragma once

#include <stdint.h>

#include "intro/machine.h"

// PlayerStart's status.
constexpr uint16_t PlayerPlaying = 0;
constexpr uint16_t PlayerCannotRead = 1;  // cannot be opened or read in full, or no module
constexpr uint16_t PlayerAlreadyPlaying = 2;
constexpr uint16_t PlayerOutOfMemory = 4;

constexpr uint16_t RepeatEndlessly = 4;    // PlayerStart's repeatMode
constexpr uint8_t LongestModuleName = 52;  // characters of PlayerStart's moduleName

// Detects and prepares the output hardware, among it the Sound Blaster, so
// that PlayerStart can use device 7. Takes over no interrupt, leaves the
// screen and the video mode alone.
void PlayerInit();

// Each channel's note volumes (channel 1 to 4) are scaled by value/256 while
// mixing; only the low byte counts, 255 is full volume.
void PlayerSetVolumes(uint16_t channel1, uint16_t channel2, uint16_t channel3, uint16_t channel4);

// Reads the whole module `moduleName` from the current directory, starts
// playback on `device` at `mixRate` Hz and returns at once; playback goes on
// by itself until PlayerStop. `option` 0 plays every effect; `repeatMode` 4
// loops the song endlessly. `status`: 0 playing, 1 the module cannot be
// opened or read in full, 2 already playing (nothing loaded), 4 a DOS memory
// request failed.
void PlayerStart(uint16_t& status, uint16_t device, uint16_t mixRate, uint16_t option, uint16_t repeatMode,
                 TextView moduleName);

// Ends playback if it runs and gives back what PlayerStart took: the timer
// interrupt and its rate, the DOS clock set from the real-time clock, the
// module's memory. Does nothing when nothing plays.
void PlayerStop();
