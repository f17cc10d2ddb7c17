// Writes a module of the tests' fixture family to a file, for the tests
// and benchmarks that hand one to a whole program:
//   fixture_module NAME FILE
// NAME: two-word-loops, busy, or an effect family's or ProTracker case's name.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/player/fixture_modules.h"

int main(int argc, char** argv) {
    std::map<std::string, std::function<mod::Module()>> modules = {
        {"two-word-loops", player_test::TwoWordLoops},
        {"busy", player_test::BusyModule},
    };
    for (auto family : {player_test::EffectFamilies, player_test::ProTrackerCases})
        for (player_test::Fixture& fixture : family()) modules[fixture.name] = [module = fixture.module] { return module; };
    const auto module = argc == 3 ? modules.find(argv[1]) : modules.end();
    if (module == modules.end()) {
        std::fprintf(stderr, "usage: fixture_module NAME FILE\n");
        return 64;
    }
    const std::vector<uint8_t> file = mod::WriteModule(module->second());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return out ? 0 : 74;
}
