// Writes a module of the tests' fixture family to a file, for the tests
// and benchmarks that hand one to a whole program:
//   fixture_module NAME FILE
// NAME: two-word-loops, busy, soundtracker (15 instruments), an effect
// family's or ProTracker case's name, or a disguised format's: mods-grave,
// unic, unic-of-protrackers-size, noise-runner, adpcm.
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/player/fixture_modules.h"

int main(int argc, char** argv) {
    using player_test::Bytes;
    const auto written = [](mod::Module (*module)()) { return [module] { return mod::WriteModule(module()); }; };
    std::map<std::string, std::function<Bytes()>> files = {
        {"two-word-loops", written(player_test::TwoWordLoops)},
        {"busy", written(player_test::BusyModule)},
        {"mods-grave", [] { return player_test::ModsGraveFile(); }},
        {"unic", player_test::UnicFile},
        {"unic-of-protrackers-size", player_test::UnicFileOfProTrackersSize},
        {"soundtracker", [] { return player_test::SoundTrackerFile(player_test::SoundTrackerSong(), 100); }},
        {"noise-runner", [] { return player_test::NoiseRunnerFile(); }},
        {"adpcm", [] { return player_test::AdpcmFile(); }},
    };
    for (auto family : {player_test::EffectFamilies, player_test::ProTrackerCases})
        for (player_test::Fixture& fixture : family())
            files[fixture.name] = [module = fixture.module] { return mod::WriteModule(module); };
    const auto file = argc == 3 ? files.find(argv[1]) : files.end();
    if (file == files.end()) {
        std::fprintf(stderr, "usage: fixture_module NAME FILE\n");
        return 64;
    }
    const Bytes bytes = file->second();
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 74;
}
