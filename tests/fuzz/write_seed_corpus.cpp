// Writes the tests' generated modules into a folder, as the fuzz targets'
// seed corpus, and three made large by samples as long as a length holds.
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/player/fixture_modules.h"

namespace {

// The busy module with its first channel on its last `samples` samples, each
// of the most words a length holds (over 128 KB each): libFuzzer's inputs are
// as large from the start, up to near its 1 MB limit.
mod::Module LargeModule(int samples) {
    mod::Module module = player_test::BusyModule();
    for (int k = 0; k < samples; ++k) {
        mod::Instrument& sample = module.instruments[mod::InstrumentCount - 1 - k];
        sample.name = "longest";
        sample.data.resize(size_t{UINT16_MAX} * 2);
        for (size_t i = 0; i < sample.data.size(); ++i) sample.data[i] = static_cast<int8_t>((i + k) * i >> 9);
    }
    int next = 0;
    for (mod::Row& row : module.patterns[0])
        if (row[0].instrument) row[0].instrument = static_cast<uint8_t>(mod::InstrumentCount - next++ % samples);
    return module;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_seed_corpus FOLDER\n";
        return 64;
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    std::vector<player_test::Fixture> modules = player_test::EffectFamilies();
    modules.push_back({"Busy", player_test::BusyModule()});
    modules.push_back({"Large", LargeModule(1)});
    modules.push_back({"Larger", LargeModule(4)});
    modules.push_back({"Largest", LargeModule(7)});
    for (const player_test::Fixture& fixture : modules) files.emplace_back(fixture.name, mod::WriteModule(fixture.module));
    // 15-instrument modules, at the default tempo byte and another, and the
    // UNIC file that ProTracker's size would pass.
    files.emplace_back("SoundTracker", player_test::SoundTrackerFile(player_test::SoundTrackerSong()));
    files.emplace_back("SoundTrackerTempo", player_test::SoundTrackerFile(player_test::SoundTrackerSong(), 150));
    files.emplace_back("SoundTrackerArpeggio", player_test::SoundTrackerFile(player_test::EffectFamilies().front().module));
    files.emplace_back("UltimateSoundTracker", player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong()));
    files.emplace_back("Unic", player_test::UnicFileOfProTrackersSize());
    for (const auto& [name, file] : files) {
        std::ofstream out(std::string(argv[1]) + "/" + name + ".mod", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        if (!out) return 1;
    }
    return 0;
}
