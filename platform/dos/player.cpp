// The DOS program's module player goes here, over our engine in player/,
// driven from the timer interrupt. Until then it prepares nothing and
// plays nothing: PlayerStart reports that the module cannot be played.
#include "platform/player.h"

namespace {
constexpr uint16_t ModuleUnplayable = 1;
}

void PlayerInit() {}

void PlayerSetVolumes(uint16_t, uint16_t, uint16_t, uint16_t) {}

void PlayerStart(uint16_t& status, uint16_t, uint16_t, uint16_t, uint16_t, const ScrollText&) {
    status = ModuleUnplayable;
}

void PlayerStop() {}
