// The module file read into DOS memory of its own, part by part where our
// engine wants each, with the player's own DOS calls: a failure is a
// status, never a run-time error.
#pragma once

#include <stdint.h>

#include "intro/machine.h"
#include "intro/module_player.h"
#include "player/song.h"

// Reads `name` into a block DOS allocates; `segment` is its first paragraph.
// Returns PlayerStart's status; with any but PlayerPlaying nothing stays
// allocated or open.
uint16_t LoadModule(const ScrollText& name, player::Song& song, uint16_t& segment);
