// The mixer's side of a tick: each channel's voice follows what the
// sequencer asked of it.
#pragma once

#include "player/player.h"

namespace player {

// Starts or restarts samples, takes each channel's loop, period and volume.
void UpdateVoices(Player& player);
// How many samples the tick about to play lasts at the current tempo.
void TimeTick(Player& player);
// Once the voice's window has moved on (its `at`): its position, and at
// the pass's end the loop of the channel's instrument, or silence.
void Advance(const Player& player, const Channel& channel, Voice& voice);

}  // namespace player
