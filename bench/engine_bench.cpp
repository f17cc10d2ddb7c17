// Our MOD engine on the host: one second of a busy module at 12000 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "player/player.h"
#include "tests/player/fixture_modules.h"

namespace {

constexpr uint16_t MixRate = 12000;

void MixOneSecond(benchmark::State& state) {
    const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
    player::Song song{};
    if (player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song) != player::Refusal::None) {
        state.SkipWithError("the engine refused the busy module");
        return;
    }
    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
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

}  // namespace
