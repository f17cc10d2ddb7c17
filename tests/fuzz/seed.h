// A fuzz target's seed: a name for its file and its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct Seed {
    std::string name;
    std::vector<uint8_t> bytes;
};

}  // namespace fuzz
