// Seeds for the picture fuzzer: the bytes after PictureOffset of the
// shipped picture and of small pictures at the loader's edges.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seed.h"

namespace fuzz {

std::vector<Seed> PictureSeeds(std::span<const uint8_t> shippedPicture);

}  // namespace fuzz
