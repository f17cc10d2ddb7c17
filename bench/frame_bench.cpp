// The frame loop's work per frame on the virtual PC. RunScroller's figure
// includes the retrace wait's own cost on the virtual clock (which never
// sleeps); WaitRetrace alone measures that part, to be subtracted.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "hardware/bios_rom.h"
#include "intro/dots.h"
#include "intro/glyph_tables.h"
#include "intro/machine.h"
#include "intro/screen.h"
#include "intro/scroller.h"
#include "support/host_machine.h"

namespace {

constexpr int FramesPerCharacter = 8;
constexpr int CharactersPerRun = 64;

// Each benchmark builds its own, so it starts in graphics mode with both glyph tables set and the
// dots newly placed; no picture is loaded.
struct FrameBench {
    FrameBench() {
        pc::Attach(machine);
        machine.vga.SetMode(GraphicsMode);
        LowFont = bios::RomGlyphs;
        HighFont = {0x0000, 0x7000};
        // PlaceDots draws its positions from Random, so the seed comes first.
        Randomize();
        PlaceDots();
    }
    TestMachine machine;
    TestFrontEnd frontEnd;
};

// An inverted rate is seconds per frame: the measured time divided by iterations *
// framesPerIteration, which puts a 512-frame run and a single-frame call on the same scale.
void SetFramesCounter(benchmark::State& state, int64_t framesPerIteration) {
    state.counters["per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations() * framesPerIteration),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RunScroller(benchmark::State& state) {
    FrameBench bench;
    // A key arrives when the frame count reaches a multiple of 64 * 8 = 512, to end RunScroller
    // after the number of frames SetFramesCounter is told.
    bench.frontEnd.onFrame = [&](const pc::ShownFrame&, uint64_t frames) {
        if (frames % (CharactersPerRun * FramesPerCharacter) == 0) bench.machine.keyboard.Push(0x1C0D);
    };
    bench.machine.Connect(bench.frontEnd);
    for (auto _ : state) {
        RunScroller();
        // Takes the key back out, or the next run would find it still waiting.
        bench.machine.keyboard.Read();
    }
    SetFramesCounter(state, CharactersPerRun * FramesPerCharacter);
}
BENCHMARK(BM_RunScroller);

void BM_WaitRetrace(benchmark::State& state) {
    FrameBench bench;
    for (auto _ : state) WaitRetrace();
    SetFramesCounter(state, 1);
}
BENCHMARK(BM_WaitRetrace);

void BM_MoveDots(benchmark::State& state) {
    FrameBench bench;
    for (auto _ : state) MoveDots();
    SetFramesCounter(state, 1);
}
BENCHMARK(BM_MoveDots);

void BM_DrawGlyphColumn(benchmark::State& state) {
    FrameBench bench;
    uint8_t column = 0;
    for (auto _ : state) {
        DrawGlyphColumn('W', 318, 167, 200, column);
        // Goes through columns 0 to 7 and wraps, so the figure averages a whole glyph and not one
        // column's share of set pixels.
        column = (column + 1) % FramesPerCharacter;
    }
    SetFramesCounter(state, 1);
}
BENCHMARK(BM_DrawGlyphColumn);

}  // namespace
