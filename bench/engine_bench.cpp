// Our MOD engine on the host: one second of a busy module at 12000 Hz,
// and with the smoother sound at 48000 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "intro/module_player.h"
#include "machines/pc/engine_module.h"
#include "player/player.h"
#include "player/smooth_mixer.h"
#include "tests/player/fixture_modules.h"

namespace {

constexpr uint16_t MixRate = 12000;

void MixOneSecond(benchmark::State& state) {
    const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
    player::Song song{};
    std::vector<uint8_t> memory(pc::LargestModuleMemory);
    if (pc::LoadModule(file.data(), static_cast<uint32_t>(file.size()), song, memory.data(), pc::LargestModuleMemory)
            .status != PlayerPlaying) {
        state.SkipWithError("the engine refused the busy module");
        return;
    }
    player::Player engine{};
    player::StartPlayer(engine, song, memory.data(), MixRate, true);
    std::vector<uint8_t> second(MixRate);
    for (auto _ : state) {
        player::RenderSamples(engine, second.data(), MixRate);
        benchmark::DoNotOptimize(second.data());
    }
    state.SetItemsProcessed(state.iterations() * MixRate);
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMicrosecond);

// The smoother sound: one second of the busy module interpolated at 48000 Hz.
void MixOneSmoothSecond(benchmark::State& state) {
    constexpr uint32_t SmoothRate = 48000;
    const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
    player::Song song{};
    std::vector<uint8_t> memory(pc::LargestModuleMemory);
    if (pc::LoadModule(file.data(), static_cast<uint32_t>(file.size()), song, memory.data(), pc::LargestModuleMemory)
            .status != PlayerPlaying) {
        state.SkipWithError("the engine refused the busy module");
        return;
    }
    player::Player engine{};
    player::StartPlayer(engine, song, memory.data(), SmoothRate, true);
    std::vector<int16_t> second(SmoothRate);
    for (auto _ : state) {
        player::RenderSmoothSamples(engine, second.data(), SmoothRate);
        benchmark::DoNotOptimize(second.data());
    }
    state.SetItemsProcessed(state.iterations() * SmoothRate);
}
BENCHMARK(MixOneSmoothSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
