// The audio path's CPU: one second of tolvu.mod rendered by the Linux
// program's player at the intro's 12000 Hz, in blocks of one frame's worth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "hardware/vga_registers.h"
#include "intro/module_player.h"
#include "support/host_machine.h"

namespace {

void RenderASecondOfMusic(benchmark::State& state) {
    constexpr uint16_t Rate = 12000;
    constexpr auto FrameBlock = static_cast<size_t>(Rate / vga::RefreshRate);
    TestMachine machine;
    machine.files.SetDirectory(INTRO_FOLDER);
    pc::Attach(machine);
    uint16_t status = 0xFFFF;
    PlayerStart(status, 7, Rate, 0, 4, MakeText("tolvu.mod"));
    if (status != 0) {
        state.SkipWithError("tolvu.mod did not start");
        return;
    }
    std::vector<uint8_t> block(FrameBlock);
    for (auto _ : state) {
        for (size_t frames = 0; frames < Rate; frames += FrameBlock)
            static_cast<host::EnginePlayer&>(machine.Player()).Render(block.data(), std::min(FrameBlock, Rate - frames));
        benchmark::DoNotOptimize(block.data());
    }
    PlayerStop();
}
BENCHMARK(RenderASecondOfMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
