// A fuzz target's seed: a name for its file and its bytes; and the built
// files seeds are made from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz {

struct Seed {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The file's bytes; none when it cannot be read.
inline std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace fuzz
