// The engine's smoother sound, for the host and the page only (never in
// the DOS build): each voice resampled with linear interpolation between
// its sample's bytes, at whatever rate the player was started at (the
// output device's), into 16-bit signed samples. The sequencer is the
// same; only the mixing differs from RenderSamples.
#pragma once

#include <stdint.h>

#include "player/player.h"

namespace player {

// The next `count` samples of the music, 16-bit signed, 0 = silence: the
// four voices' sum at the scale RenderSamples' words have.
void RenderSmoothSamples(Player& player, int16_t* samples, uint32_t count);

}  // namespace player
