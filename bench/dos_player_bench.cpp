// dorvane.exe's module player on the emulated PC of the tests: the timer
// interrupt's instructions per sample (the per-sample path, the mixing of
// the blocks and the old handler's calls together) over a run of 240 frames
// of tolvu.mod; and the DOS image's bytes, with our engine's share of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/elf_symbols.h"
#include "support/fake_dos.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Bytes of the image the linked program's symbols take, all and the engine's.
void CountImageBytes(double& all, double& engine) {
    all = engine = 0;
    for (const elf_symbols::Symbol& symbol : elf_symbols::ReadSymbols(DOS_PROGRAM_ELF)) {
        if (std::string("tTrRdD").find(symbol.type) == std::string::npos) continue;
        all += symbol.size;
        if (symbol.name.starts_with("player::") || symbol.name.starts_with("mod::")) engine += symbol.size;
    }
}

void DosPlayerInterruptInstructions(benchmark::State& state) {
    const std::vector<uint8_t> exe = ReadFile(DOS_PROGRAM);
    real_mode::SoundMachine sound{.module = ReadFile(TOLVU_MODULE), .countInterruptInstructions = true};
    uint64_t instructions = 0, samples = 0;
    for (auto _ : state) {
        real_mode::FakeDos machine(exe, {real_mode::OpenOutcome::Found, real_mode::KeyTestEvent::None, false, sound, 30});
        machine.Run();
        instructions += machine.sound.interruptInstructions;
        samples += machine.sound.samples.size();
    }
    double all = 0, engine = 0;
    CountImageBytes(all, engine);
    state.counters["instructions_per_sample"] = static_cast<double>(instructions) / static_cast<double>(samples);
    state.counters["exe_bytes"] = static_cast<double>(std::filesystem::file_size(DOS_PROGRAM));
    state.counters["symbol_bytes"] = all;
    state.counters["engine_bytes"] = engine;
}
BENCHMARK(DosPlayerInterruptInstructions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
