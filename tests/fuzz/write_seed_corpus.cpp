// Writes the tests' generated modules into a folder, as the fuzz targets'
// seed corpus.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/player/fixture_modules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_seed_corpus FOLDER\n";
        return 64;
    }
    std::vector<player_test::Fixture> modules = player_test::EffectFamilies();
    modules.push_back({"Busy", player_test::BusyModule()});
    for (const player_test::Fixture& fixture : modules) {
        const std::vector<uint8_t> file = mod::WriteModule(fixture.module);
        std::ofstream out(std::string(argv[1]) + "/" + fixture.name + ".mod", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) return 1;
    }
    return 0;
}
