// What PrepareMusic hands to the module player, and the values it uses.
// The mixing rate is a macro for the DOS timer handler too, which counts a
// frame's interrupts at it.
#pragma once

#define INTRO_MIX_RATE 12000  // Hz asked for; the timer gives 1193182 / 99

#ifndef __ASSEMBLER__
#include <stddef.h>
#include <stdint.h>

#include "intro/machine.h"

constexpr uint16_t SoundBlaster = 7;  // SoundDevice: a card answered the probe
constexpr uint16_t NoSound = 255;     // SoundDevice: none did; the player is never called
constexpr uint16_t IntroMixRate = INTRO_MIX_RATE;

struct MusicSettingsRecord {
    uint16_t SoundDevice;
    uint16_t MixRate;      // Hz
    uint16_t MusicStatus;  // written by PlayerStart
    uint16_t PlayerOption;
    uint16_t RepeatMode;
    ScrollText ModuleName;
};
static_assert(offsetof(MusicSettingsRecord, MixRate) == 2 && offsetof(MusicSettingsRecord, MusicStatus) == 4 &&
                  offsetof(MusicSettingsRecord, PlayerOption) == 6 && offsetof(MusicSettingsRecord, RepeatMode) == 8 &&
                  offsetof(MusicSettingsRecord, ModuleName) == 10,
              "six fields in order, 16 bits each before the name");

extern MusicSettingsRecord MusicSettings;
#endif
