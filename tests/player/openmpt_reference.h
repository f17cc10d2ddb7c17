// libopenmpt, the second reference: where libxmp departs from ProTracker's
// timing, OpenMPT follows it. Plays a module sample by sample in mono.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace player_test {

// The sample at which each of the first `rows` rows starts, at `mixRate`.
std::vector<size_t> OpenmptRowStarts(std::span<const uint8_t> file, int mixRate, int rows);

}  // namespace player_test
