// The module file read into DOS memory of its own, part by part where our
// engine wants each, with the player's own DOS calls: a failure is a
// status, never a run-time error.
#pragma once

#include <stdint.h>

#include "platform/platform.h"
#include "player/song.h"

constexpr uint16_t ModuleLoaded = 0;
constexpr uint16_t ModuleUnreadable = 1;  // cannot be opened or read in full, or not a module
constexpr uint16_t ModuleMemoryRefused = 4;

// Reads `name` into a block DOS allocates; `segment` is its first paragraph.
// With any other result nothing stays allocated or open.
uint16_t LoadModule(const ScrollText& name, player::Song& song, uint16_t& segment);
