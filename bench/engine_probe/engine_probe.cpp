// Our MOD engine as a flat real-mode image, for the host to run on an
// emulated PC: the host fills the Probe* variables, places the module's
// parts at ProbeModuleSegment (room for the mixer's table after them) and
// calls ProbeStart, then ProbeRender.
#include "player/disguised_formats.h"
#include "player/player.h"

namespace {

player::Song song;
player::Player engine;

}  // namespace

extern "C" {

constexpr uint16_t ProbeOutputBytes = 4096;

uint8_t ProbeHeader[mod::HeaderBytes];
uint32_t ProbeFileBytes;
uint16_t ProbeModuleSegment;
uint32_t ProbeRateClock;  // samples a second: clock / divisor
uint16_t ProbeRateDivisor;
uint8_t ProbeOutput[ProbeOutputBytes];
// Where the song is after a render: the row playing and the samples left
// of the tick.
uint8_t ProbePosition;
uint8_t ProbeRow;
uint16_t ProbeSamplesLeft;

uint16_t ProbeStart();
void ProbeRender(uint16_t count);

// The image starts here; the host calls the two functions instead. Naming
// them keeps them from the linker's garbage collection.
[[gnu::section(".text.start")]] void _start() { asm volatile("" : : "r"(ProbeStart), "r"(ProbeRender)); }

// 1 when the engine takes the module.
uint16_t ProbeStart() {
    if (player::ReadModuleHeader(ProbeHeader, ProbeFileBytes, song) != player::Refusal::None ||
        player::HoldsProTrackerData(song, ProbeModuleSegment) != player::Refusal::None)
        return 0;
    player::StartPlayer(engine, song, ProbeModuleSegment, {ProbeRateClock, ProbeRateDivisor}, true);
    return 1;
}

void ProbeRender(uint16_t count) {
    player::RenderSamples(engine, ProbeOutput, count);
    ProbePosition = engine.position;
    ProbeRow = engine.row;
    ProbeSamplesLeft = engine.samplesLeft;
}

}
