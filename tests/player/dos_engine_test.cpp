// The DOS build of the engine mixes the same bytes as the host build, with
// the module in segments of its own as the DOS program holds it.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dos_engine.h"
#include "engine_run.h"
#include "fixture_modules.h"

namespace {

constexpr uint16_t MixRate = 12000;
constexpr uint16_t Block = 4000;
constexpr int Blocks = 3;

TEST(DosEngine, MixesTheSameBytesAsTheHostBuild) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const player_test::Fixture& fixture : player_test::EffectFamilies())
        files.emplace_back(fixture.name, mod::WriteModule(fixture.module));
    files.emplace_back("SoundTracker", player_test::SoundTrackerFile(player_test::SoundTrackerSong(), 100));
    files.emplace_back("UltimateSoundTracker", player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong()));
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        player_test::EngineRun host(file, MixRate);
        player_test::DosEngine dos(ENGINE_PROBE, file, MixRate);
        ASSERT_TRUE(dos.accepted());
        for (int block = 0; block < Blocks; ++block) ASSERT_EQ(dos.Render(Block), host.Render(Block)) << "block " << block;
    }
}

// Told the rate the DOS timer really runs at, 1193182 / 99 Hz, the engine
// on DOS plays the tune's loop (80.64 s: 4032 ticks at tempo 125) in
// 80.64 * 1193182 / 99 samples, so that tempo and pitch are exact.
TEST(DosEngine, TheTimersTrueRateGivesTheTunesLoopItsLength) {
    constexpr uint32_t PitClock = 1193182;
    constexpr uint16_t Divisor = PitClock / MixRate;
    constexpr double LoopSeconds = 80.64;
    std::ifstream in(TOLVU_MODULE, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    player_test::DosEngine dos(ENGINE_PROBE, file, player::MixRate{PitClock, Divisor});
    ASSERT_TRUE(dos.accepted());

    // A tick at a time: its first sample, then the rest; the loop is over
    // when row 0 of position 0 comes again.
    uint64_t samples = 0;
    bool gone = false;
    for (int tick = 0; tick < 100000; ++tick) {
        dos.Render(1);
        if (gone && dos.Position() == 0 && dos.Row() == 0) break;
        gone = gone || dos.Position() != 0;
        samples += 1 + dos.SamplesLeft();
        if (dos.SamplesLeft()) dos.Render(dos.SamplesLeft());
    }
    ASSERT_TRUE(gone);
    EXPECT_NEAR(static_cast<double>(samples), LoopSeconds * PitClock / Divisor, 1.0);
}

}  // namespace
