// Our MOD engine's DOS build: its bytes in the image, and the instructions
// the four-channel mix of a busy module costs a sample, counted on the
// emulated PC (sequencer ticks included).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/player/dos_engine.h"
#include "tests/player/fixture_modules.h"
#include "tools/exe/link_map.h"

namespace {

constexpr uint16_t MixRate = 12000;
constexpr uint16_t Block = 4000;

// Code and tables of the engine (player/) in the probe's image, from its
// link map: what it adds to a DOS program.
void CountEngineBytes(benchmark::State& state) {
    const auto map = link_map::ReadLinkMapFile(ENGINE_PROBE ".map");
    if (!map) return state.SkipWithError("no link map at " ENGINE_PROBE ".map");
    state.counters["engine_bytes"] = link_map::CountImage(*map, map->symbols.at("__image_end"))[link_map::Area::Engine];
}

void DosMixInstructions(benchmark::State& state) {
    const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
    player_test::DosEngine engine(ENGINE_PROBE, file, MixRate);
    uint64_t instructions = 0, samples = 0;
    for (auto _ : state) {
        uint64_t block = 0;
        engine.Render(Block, &block);
        instructions += block;
        samples += Block;
    }
    state.counters["instructions_per_sample"] = static_cast<double>(instructions) / static_cast<double>(samples);
    CountEngineBytes(state);
}
BENCHMARK(DosMixInstructions)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
