// Seeds for the module fuzzer: tolvu.mod as the build composes it and grown
// past 128 KB, the tests' small module, and modules cut short or with other
// signatures.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "seed.h"

namespace fuzz {

std::vector<Seed> ModuleSeeds(std::span<const uint8_t> tolvu);

}  // namespace fuzz
