// Writes a module of the tests' fixture family to a file, for the
// benchmarks that play one in DOSBox:
//   fixture_module two-word-loops FILE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "tests/player/fixture_modules.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "two-word-loops") != 0) {
        std::fprintf(stderr, "usage: fixture_module two-word-loops FILE\n");
        return 64;
    }
    const std::vector<uint8_t> file = mod::WriteModule(player_test::TwoWordLoops());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 74;
}
