// Our MOD engine's DOS build: its bytes in the image, and the instructions
// the four-channel mix of a busy module costs a sample, counted on the
// emulated PC (sequencer ticks included).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/elf_symbols.h"
#include "tests/player/dos_engine.h"
#include "tests/player/fixture_modules.h"

namespace {

constexpr uint16_t MixRate = 12000;
constexpr uint16_t Block = 4000;

// Code and tables of the engine: what it adds to a DOS program.
double EngineBytes() {
    double bytes = 0;
    for (const elf_symbols::Symbol& symbol : elf_symbols::ReadSymbols(ENGINE_PROBE ".elf")) {
        const bool engine = symbol.name.starts_with("player::") || symbol.name.starts_with("mod::");
        const bool inImage = std::string("tTrRuW").find(symbol.type) != std::string::npos;
        if (engine && inImage) bytes += symbol.size;
    }
    return bytes;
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
    state.counters["engine_bytes"] = EngineBytes();
}
BENCHMARK(DosMixInstructions)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace
