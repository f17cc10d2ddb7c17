// The song's course: ticks at tempo * 2 / 5 Hz, the repeat mode, and rows
// that loop or wait forever still letting time pass.
#include <vector>

#include <gtest/gtest.h>

#include "engine_run.h"
#include "fixture_modules.h"

namespace {

using player_test::EngineRun;
using player_test::Note;

// A tick lasts 12000 / (tempo * 2 / 5) samples, which at tempo 125 is a whole 240; the last test
// counts on that.
constexpr uint16_t MixRate = 12000;
constexpr int Speed = mod::StartSpeed;

// The value has to fit in four bits, as nothing masks it: a larger one would spill into the
// command's half of the byte.
constexpr uint8_t Ext(uint8_t command, uint8_t value) { return static_cast<uint8_t>(command << 4 | value); }

// At tempo 33 a tick lasts 909.09 samples and at 255 it lasts 117.65, so the sum only comes to
// exactly 60000 if the engine carries the fractions from tick to tick.
TEST(Sequencer, TicksLastFiveHalvesOfTheTempoInSeconds) {
    for (uint8_t tempo : {mod::StartTempo, uint8_t{0x21}, uint8_t{0xFF}}) {
        mod::Module module = player_test::BaseModule(1);
        module.patterns[0][0][0] = {0, 0, mod::SetSpeed, tempo};
        const std::vector<uint8_t> file = mod::WriteModule(module);
        EngineRun run(file, MixRate);
        run.PlayTicks(1);  // the tick that sets the tempo lasts the one before
        uint32_t samples = 0;
        for (int tick = 0; tick < 2 * tempo; ++tick) {
            player::PlayTick(run.player());
            samples += run.player().samplesLeft;
            run.Render(run.player().samplesLeft);
        }
        EXPECT_EQ(samples, MixRate * 5u) << "tempo " << int{tempo};  // 2 * tempo ticks: five seconds
    }
}

// The restart position differs from 0, so a test can tell which of the two a repeat goes to. The
// second position breaks on its first row, so the song is one pattern and one row long.
mod::Module TwoPositions() {
    mod::Module module = player_test::BaseModule(2);
    module.restart = 1;
    module.patterns[0][0][0] = {Note(12), player_test::LoopedSquare, 0, 0};
    module.patterns[1][0][0] = {0, 0, mod::PatternBreak, 0};
    return module;
}

TEST(Sequencer, RepeatGoesOnFromTheFirstPositionNotTheRestartOne) {
    const std::vector<uint8_t> file = mod::WriteModule(TwoPositions());
    EngineRun run(file, MixRate);
    // 64 rows and one more at 6 ticks each: 390 ticks. The last tick of the song still belongs to
    // position 1; the next one wraps.
    run.PlayTicks(mod::Rows * Speed + Speed);
    EXPECT_EQ(run.player().position, 1);
    run.PlayTicks(Speed);
    EXPECT_EQ(run.player().position, 0);
    EXPECT_EQ(run.player().row, 0);
    EXPECT_FALSE(run.player().ended);
}

TEST(Sequencer, WithoutRepeatTheSongEndsInSilence) {
    const std::vector<uint8_t> file = mod::WriteModule(TwoPositions());
    EngineRun run(file, MixRate, false);
    const std::vector<uint8_t> song = run.PlayTicks(mod::Rows * Speed + Speed);
    EXPECT_NE(song.back(), 128);  // the last row still sounds
    EXPECT_TRUE(run.player().ended);
    // Rendering past the end has to fill the whole buffer with 128, the middle of unsigned 8-bit
    // audio.
    const std::vector<uint8_t> after = run.Render(5000);
    EXPECT_EQ(after, std::vector<uint8_t>(5000, 128));
}

TEST(Sequencer, SpeedZeroIsIgnored) {
    mod::Module module = player_test::BaseModule(1);
    module.patterns[0][0][0] = {0, 0, mod::SetSpeed, 0};
    const std::vector<uint8_t> file = mod::WriteModule(module);
    EngineRun run(file, MixRate);
    run.PlayTicks(Speed);
    EXPECT_EQ(run.player().speed, Speed);
    EXPECT_EQ(run.player().row, 0);
    // The seventh tick starts row 1, so row 0 lasted its full six ticks.
    run.PlayTicks(1);
    EXPECT_EQ(run.player().row, 1);
}

// The period's spare high bits would make instruments past 31: none.
TEST(Sequencer, InstrumentsPast31AreNone) {
    mod::Module module = player_test::BaseModule(1);
    module.patterns[0][0][0] = {Note(12), player_test::LoopedSquare, 0, 0};
    module.patterns[0][1][0] = {Note(14), 0xE3, 0, 0};
    const std::vector<uint8_t> file = mod::WriteModule(module);
    EngineRun run(file, MixRate);
    // One tick into row 1: the note there is taken, while the instrument stays the one from row 0.
    run.PlayTicks(Speed + 1);
    EXPECT_EQ(run.player().channels[0].instrument, player_test::LoopedSquare);
    EXPECT_EQ(run.player().channels[0].outputPeriod, Note(14));
}

// Loops in every channel whose counts never run out together, and the
// longest pattern delay on every row: the song stalls, the clock does not.
TEST(Sequencer, LoopAndDelayBombsStillLetTimePass) {
    // Channel c starts its loop on row c and jumps back from row c + 4, so the four loops overlap
    // (0-4, 1-5, 2-6, 3-7) and keep sending one another back.
    mod::Module module = player_test::BaseModule(1);
    for (int channel = 0; channel < mod::Channels; ++channel) {
        module.patterns[0][channel][channel] = {0, 0, mod::Extended, Ext(mod::PatternLoop, 0)};
        module.patterns[0][channel + 4][channel] = {0, 0, mod::Extended, Ext(mod::PatternLoop, 0xF)};
    }
    for (int row = 8; row < mod::Rows; ++row) module.patterns[0][row][0] = {0, 0, mod::Extended, Ext(mod::PatternDelay, 0xF)};
    const std::vector<uint8_t> file = mod::WriteModule(module);
    EngineRun run(file, MixRate);
    uint32_t samples = 0;
    for (int tick = 0; tick < 10000; ++tick) {
        player::PlayTick(run.player());
        // A tick without samples would stop the clock.
        ASSERT_GT(run.player().samplesLeft, 0);
        samples += run.player().samplesLeft;
        run.Render(run.player().samplesLeft);
    }
    // 10000 ticks at 50 a second are 200 seconds, 2400000 samples.
    EXPECT_EQ(samples, 10000u * 240);
}

}  // namespace
