// The effects of a cell: those of the row's first tick and those of the
// ticks after it, as ProTracker runs them.
#pragma once

#include "player/player.h"

namespace player {

// Effects of the tick a row is read (ProTracker's CheckMoreEfx).
void RunRowEffect(Player& player, Channel& channel);
// Effects of the other ticks, and of a delayed row's repeats (CheckEfx),
// the funk repeat's first.
void RunTickEffect(Player& player, Channel& channel);

// Tone portamento towards the cell's note.
void AimTonePorta(const Player& player, Channel& channel);
// The sample starts again at the channel's period.
void Retrigger(Channel& channel);

}  // namespace player
