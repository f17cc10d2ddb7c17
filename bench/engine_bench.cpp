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
constexpr uint32_t SmoothRate = 48000;

// The busy module placed through the engine's way in, playing at `rate`.
struct BusyModule {
    explicit BusyModule(uint32_t rate) {
        const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
        taken = pc::LoadModule(file.data(), static_cast<uint32_t>(file.size()), song, memory.data(), pc::LargestModuleMemory)
                    .status == PlayerPlaying;
        if (taken) player::StartPlayer(engine, song, memory.data(), rate, true);
    }
    player::Song song{};
    std::vector<uint8_t> memory = std::vector<uint8_t>(pc::LargestModuleMemory);
    player::Player engine{};
    bool taken = false;
};

void MixOneSecond(benchmark::State& state) {
    BusyModule busy(MixRate);
    if (!busy.taken) return state.SkipWithError("the engine refused the busy module");
    std::vector<uint8_t> second(MixRate);
    for (auto _ : state) {
        player::RenderSamples(busy.engine, second.data(), MixRate);
        benchmark::DoNotOptimize(second.data());
    }
    state.SetItemsProcessed(state.iterations() * MixRate);
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMicrosecond);

// The smoother sound: one second of the busy module interpolated at 48000 Hz.
void MixOneSmoothSecond(benchmark::State& state) {
    BusyModule busy(SmoothRate);
    if (!busy.taken) return state.SkipWithError("the engine refused the busy module");
    std::vector<int16_t> second(SmoothRate);
    for (auto _ : state) {
        player::RenderSmoothSamples(busy.engine, second.data(), SmoothRate);
        benchmark::DoNotOptimize(second.data());
    }
    state.SetItemsProcessed(state.iterations() * SmoothRate);
}
BENCHMARK(MixOneSmoothSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
