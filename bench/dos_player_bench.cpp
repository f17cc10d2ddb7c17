// dorvane.exe's module player on the emulated PC of the tests: the timer
// interrupt's instructions per sample (the per-sample path, the mixing of
// the blocks and the old handler's calls together) over a run of 240 frames
// of tolvu.mod; and the DOS image's bytes by where they come from, counted
// from the link map (every section, weak, unique and local ones included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "intro/load_picture.h"
#include "support/fake_dos.h"
#include "tools/exe/exe_image.h"
#include "tools/exe/link_map.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The image's bytes by area, and the program's with its header and what is
// left before the picture.
void CountImageBytes(benchmark::State& state) {
    const auto map = link_map::ReadLinkMapFile(DOS_PROGRAM_MAP);
    if (!map) return state.SkipWithError("no link map at " DOS_PROGRAM_MAP);
    const uint32_t image = map->symbols.at("__image_end");
    const link_map::ImageCount count = link_map::CountImage(*map, image);
    using link_map::Area;
    state.counters["engine_bytes"] = count[Area::Engine];
    state.counters["intro_bytes"] = count[Area::Intro];
    state.counters["dos_bytes"] = count[Area::DosGlue];
    const uint32_t program = exe::ProgramBytes(image);
    state.counters["program_bytes"] = program;
    state.counters["free_bytes"] = static_cast<double>(PictureOffset) - program;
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
    state.counters["instructions_per_sample"] = static_cast<double>(instructions) / static_cast<double>(samples);
    state.counters["exe_bytes"] = static_cast<double>(std::filesystem::file_size(DOS_PROGRAM));
    CountImageBytes(state);
}
BENCHMARK(DosPlayerInterruptInstructions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
