// Where libxmp departs from ProTracker, our engine follows ProTracker: each
// case here is one libxmp plays otherwise (noted with each test), so the
// reference comparison's fixtures keep clear of them.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_run.h"
#include "fixture_modules.h"
#include "openmpt_reference.h"

namespace {

using mod::Cell;
using player_test::EngineRun;
using player_test::Note;

constexpr uint16_t MixRate = 12000;
constexpr int Speed = mod::StartSpeed;

constexpr uint8_t Ext(uint8_t command, uint8_t value) { return static_cast<uint8_t>(command << 4 | value); }

class ProTracker : public testing::Test {
protected:
    ProTracker() : module_(player_test::BaseModule(1)) {}
    void Put(int row, int channel, Cell cell) { module_.patterns[0][row][channel] = cell; }
    EngineRun& Start() {
        file_ = mod::WriteModule(module_);
        run_.emplace(file_, MixRate);
        return *run_;
    }
    const player::Channel& Channel(int index) { return run_->player().channels[index]; }

    mod::Module module_;
    std::vector<uint8_t> file_;
    std::optional<EngineRun> run_;
};

// libxmp goes back to the note's period on the first tick of the next row.
TEST_F(ProTracker, KeepsTheLastVibratoPeriodOnTheFirstTickOfARowWithoutSlide) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Vibrato, 0x48});
    Put(1, 0, {0, 0, mod::SetVolume, 0x20});
    EngineRun& run = Start();
    run.PlayTicks(Speed + 1);
    EXPECT_EQ(Channel(0).outputPeriod, 428 + 15);  // sine 255 at depth 8: 255 * 8 / 128
    EXPECT_EQ(Channel(0).outputVolume, 0x20);
    run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, 428);
}

// libxmp applies tremolo only while the effect runs.
TEST_F(ProTracker, KeepsTheLastTremoloVolumeIntoTheNextRow) {
    Put(0, 0, {Note(12), player_test::QuietSquare, mod::Tremolo, 0x44});
    EngineRun& run = Start();
    run.PlayTicks(Speed);
    const uint8_t last = Channel(0).outputVolume;
    EXPECT_EQ(last, 40 + 255 * 4 / 64);
    run.PlayTicks(2);
    EXPECT_EQ(Channel(0).outputVolume, last);
    EXPECT_EQ(Channel(0).volume, 40);
}

// libxmp rounds to the nearest note (428 here).
TEST_F(ProTracker, GlissandoTakesTheNoteAtOrAboveTheSlideInPitch) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::Glissando, 1)});
    Put(1, 0, {Note(14), 0, mod::TonePorta, 3});
    EngineRun& run = Start();
    run.PlayTicks(Speed + 2);
    EXPECT_EQ(Channel(0).period, 425);
    EXPECT_EQ(Channel(0).outputPeriod, 404);
}

// libxmp's ramp starts at its top; ProTracker's rises from the note.
TEST_F(ProTracker, VibratoRampRisesFromTheNote) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::VibratoWaveform, 1)});
    Put(1, 0, {0, 0, mod::Vibrato, 0x48});
    EngineRun& run = Start();
    run.PlayTicks(Speed + 1);
    std::vector<uint16_t> periods;
    for (int tick = 1; tick < Speed; ++tick) {
        run.PlayTicks(1);
        periods.push_back(Channel(0).outputPeriod);
    }
    EXPECT_EQ(periods, (std::vector<uint16_t>{428, 430, 432, 434, 436}));
}

// ProTracker's tremolo ramp looks at the vibrato's position for its sign.
TEST_F(ProTracker, TremoloRampTakesItsSignFromTheVibrato) {
    Put(0, 0, {Note(12), player_test::QuietSquare, mod::Vibrato, 0x80});  // depth 0: position 160 after the row
    Put(1, 0, {0, player_test::QuietSquare, mod::Extended, Ext(mod::TremoloWaveform, 1)});
    Put(2, 0, {0, 0, mod::Tremolo, 0x44});
    EngineRun& run = Start();
    run.PlayTicks(2 * Speed + 2);
    EXPECT_EQ(Channel(0).outputVolume, 40 + 255 * 4 / 64);  // a ramp at its own position 0 would add 0
}

// libxmp starts the vibrato again with every note.
TEST_F(ProTracker, VibratoWaveformFourKeepsThePositionOverANewNote) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::VibratoWaveform, 4)});
    Put(1, 0, {0, 0, mod::Vibrato, 0x48});
    Put(2, 0, {Note(12), 0, mod::Vibrato, 0});
    EngineRun& run = Start();
    run.PlayTicks(2 * Speed + 2);
    EXPECT_EQ(Channel(0).outputPeriod, 428 + 235 * 8 / 128);  // position 80: sine step 20
}

// libxmp takes a delayed note's instrument when the note starts.
TEST_F(ProTracker, NoteDelayTakesTheInstrumentAtOnceAndTheNoteLater) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::SetVolume, 0x20});
    Put(1, 0, {Note(19), player_test::QuietSquare, mod::Extended, Ext(mod::NoteDelay, 3)});
    EngineRun& run = Start();
    run.PlayTicks(Speed + 1);
    EXPECT_EQ(Channel(0).outputVolume, 40);
    EXPECT_EQ(Channel(0).outputPeriod, 428);
    run.PlayTicks(2);
    EXPECT_FALSE(Channel(0).trigger);
    run.PlayTicks(1);
    EXPECT_TRUE(Channel(0).trigger);
    EXPECT_EQ(Channel(0).outputPeriod, 285);
}

// libxmp lets the sample end in silence; ProTracker's channel goes on with
// the loop of the instrument given without a note.
TEST_F(ProTracker, AnInstrumentWithoutANoteLoopsWhenTheSamplePlayingEnds) {
    Put(0, 0, {Note(12), player_test::Pluck, 0, 0});
    Put(1, 0, {0, player_test::LoopedSquare, 0, 0});
    EngineRun& run = Start();
    const std::vector<uint8_t> samples = run.PlayTicks(60);  // the pluck ends after about 36
    const player::Voice& voice = run.player().voices[0];
    EXPECT_TRUE(voice.playing);
    EXPECT_EQ(voice.paragraph, run.song().samples[player_test::LoopedSquare - 1].paragraph);
    EXPECT_GT(*std::max_element(samples.end() - 240, samples.end()), 128 + 20);
}

// libxmp applies a sample offset once.
TEST_F(ProTracker, SampleOffsetCountsTwiceForTheNextNoteWithoutInstrument) {
    Put(0, 0, {Note(12), player_test::Pluck, mod::SampleOffset, 0x08});
    Put(1, 0, {Note(12), 0, 0, 0});
    EngineRun& run = Start();
    player::PlayTick(run.player());
    EXPECT_EQ(run.player().voices[0].position, 8 * 256u);
    run.Render(run.player().samplesLeft);
    run.PlayTicks(Speed - 1);
    player::PlayTick(run.player());
    EXPECT_EQ(run.player().voices[0].position, 2 * 8 * 256u);
    EXPECT_EQ(run.player().voices[0].end, 6000u);
}

// libxmp stops at the finetune's own B-3 (118 at finetune -5).
TEST_F(ProTracker, SlidesStopAt113WhateverTheFinetune) {
    Put(0, 0, {Note(34), player_test::FlatSquare, mod::PortaUp, 0x08});
    EngineRun& run = Start();
    run.PlayTicks(Speed);
    EXPECT_EQ(Channel(0).period, mod::MinPeriod);
}

// ProTracker looks the arpeggio's note up without a bound: a step past B-3
// reads the 0 after its row (silence, the sample held where it is), then
// the lowest notes of the next finetune's row; past the last row come
// zeros. libxmp goes on up.
TEST_F(ProTracker, ArpeggioPastTheTopReadsOnInTheTable) {
    Put(0, 0, {Note(33), player_test::LoopedSquare, mod::Arpeggio, 0x3F});  // +3 and +15 semitones
    EngineRun& run = Start();
    run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, Note(33));
    const uint32_t held = run.player().voices[0].position;
    const std::vector<uint8_t> silent = run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, 0);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](uint8_t s) { return s == 128; }));
    EXPECT_EQ(run.player().voices[0].position, held);
    run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, 450) << "C-1 + 11 of finetune 1";
    EXPECT_NE(run.player().voices[0].position, held);
}

TEST_F(ProTracker, ArpeggioPastTheLastFinetunesTopReadsZeros) {
    Put(0, 0, {Note(33), player_test::LoopedSquare, mod::Extended, Ext(mod::SetFinetune, 0xF)});
    Put(1, 0, {0, 0, mod::Arpeggio, 0x3F});
    EngineRun& run = Start();
    run.PlayTicks(Speed + 1);
    EXPECT_EQ(Channel(0).period, 128);
    run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, 0);
    run.PlayTicks(1);
    EXPECT_EQ(Channel(0).outputPeriod, 0) << "past the table";
}

// A channel whose sample has ended, or whose note's slot was empty, gets an
// instrument without a note (or with a tone-portamento note): ProTracker
// 2.3 gives every channel its instrument's loop at each row, so the new
// instrument's loop sounds from that row, at its volume. One without a
// loop leaves the channel silent. libxmp leaves it silent either way.
struct SwapCase {
    const char* name;
    Cell note;  // row 0
    Cell swap;  // row 8, when the pluck has ended (after about 36 ticks)
    bool sounds;
};
void PrintTo(const SwapCase& swap, std::ostream* out) { *out << swap.name; }

class InstrumentSwap : public ProTracker, public testing::WithParamInterface<SwapCase> {};

TEST_P(InstrumentSwap, OnAStoppedChannelStartsTheNewLoop) {
    const SwapCase& swap = GetParam();
    Put(0, 0, swap.note);
    Put(8, 0, swap.swap);
    EngineRun& run = Start();
    const std::vector<uint8_t> before = run.PlayTicks(8 * Speed);
    EXPECT_FALSE(run.player().voices[0].playing);
    EXPECT_TRUE(std::all_of(before.end() - 240, before.end(), [](uint8_t s) { return s == 128; }));
    const std::vector<uint8_t> after = run.PlayTicks(Speed);
    const uint8_t loudest = *std::max_element(after.begin(), after.end());
    if (!swap.sounds) {
        EXPECT_EQ(loudest, 128);
        return;
    }
    const player::Voice& voice = run.player().voices[0];
    EXPECT_TRUE(voice.playing);
    EXPECT_EQ(voice.paragraph, run.song().samples[swap.swap.instrument - 1].paragraph);
    EXPECT_EQ(Channel(0).outputVolume, run.song().samples[swap.swap.instrument - 1].volume);
    EXPECT_GT(loudest, 128 + 10) << "from the swap's row on";
}

constexpr uint8_t EmptySlot = 9;
INSTANTIATE_TEST_SUITE_P(
    Cases, InstrumentSwap,
    testing::Values(SwapCase{"AfterTheSampleEnded", {Note(12), player_test::Pluck, 0, 0}, {0, player_test::QuietSquare, 0, 0}, true},
                    SwapCase{"AfterAnEmptySlot", {Note(12), EmptySlot, 0, 0}, {0, player_test::LoopedSquare, 0, 0}, true},
                    SwapCase{"WithAToneportamentoNote", {Note(12), player_test::Pluck, 0, 0},
                             {Note(14), player_test::QuietSquare, mod::TonePorta, 0x10}, true},
                    SwapCase{"OfAnInstrumentWithoutALoop", {Note(12), player_test::Pluck, 0, 0}, {0, player_test::Pluck, 0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// libxmp slides once for the delayed row.
TEST_F(ProTracker, PatternDelayRepeatsTheFirstTickEffects) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::FinePortaUp, 2)});
    Put(0, 1, {0, 0, mod::Extended, Ext(mod::PatternDelay, 2)});
    EngineRun& run = Start();
    run.PlayTicks(3 * Speed);
    EXPECT_EQ(Channel(0).period, 428 - 3 * 2);
    EXPECT_EQ(run.player().row, 0);
    run.PlayTicks(1);
    EXPECT_EQ(run.player().row, 1);
}

// libxmp times a tempo set on a row's first tick from that tick; on the
// Amiga the timer takes it for the next: the first tick lasts the old
// tempo. libopenmpt plays it so too.
TEST_F(ProTracker, ATempoChangeCountsFromTheNextTick) {
    constexpr uint8_t SlowTempo = 0x40;
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::SetSpeed, SlowTempo});
    Put(1, 0, {0, 0, mod::SetSpeed, mod::StartTempo});
    Put(3, 3, {0, 0, mod::PatternBreak, 0});
    EngineRun& run = Start();
    std::vector<size_t> rowStarts;
    for (size_t at = 0; rowStarts.size() < 4;) {
        if (run.player().tick == 0) rowStarts.push_back(at);
        at += run.PlayTicks(1).size();
    }
    // Row 1: a tick at 125, five at 64; row 2: a tick at 64, five at 125.
    const auto ticks = [](int count, int tempo) { return count * 5.0 * MixRate / (2.0 * tempo); };
    EXPECT_NEAR(rowStarts[1], ticks(1, mod::StartTempo) + ticks(5, SlowTempo), 1.0);
    EXPECT_NEAR(rowStarts[2] - rowStarts[1], ticks(1, SlowTempo) + ticks(5, mod::StartTempo), 1.0);
    const std::vector<size_t> theirs = player_test::OpenmptRowStarts(file_, MixRate, 4);
    // libopenmpt rounds each tick down to whole samples.
    for (size_t row = 1; row < rowStarts.size(); ++row) EXPECT_NEAR(rowStarts[row], theirs[row], 6.0 * row) << "row " << row;
}

// ProTracker's funk repeat (EF7): from its row on, each tick but the
// first of a row without EFx adds 13 to the channel's count; at 128 the
// next byte of the loop is inverted in the sample, and in every repeat
// of the loop as it is placed. libxmp does it too (see the InvertLoop
// family); this holds the bytes.
TEST_F(ProTracker, FunkRepeatInvertsTheLoopAByteAtATime) {
    constexpr int Updates = 1 + 4 * (Speed - 1);  // EF7's row and the ticks after the first of four rows
    constexpr uint8_t FunkSpeed7 = 13, Due = 128;
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::InvertLoop, 7)});
    EngineRun& run = Start();
    const player::Sample& sample = run.song().samples[player_test::LoopedSquare - 1];
    const uint8_t* placed = run.player().memory + sample.paragraph * player::ParagraphBytes;
    const std::vector<uint8_t> before(placed, placed + sample.placedLoop * 2);
    run.PlayTicks(4 * Speed);

    int inverted = 0;
    for (int update = 0, count = 0; update < Updates; ++update)
        if ((count += FunkSpeed7) >= Due) count = 0, ++inverted;
    ASSERT_GT(inverted, 1);
    const size_t loopBytes = sample.loopLength * 2u;
    for (size_t at = 0; at < before.size(); ++at) {
        const size_t inLoop = at % loopBytes;
        const bool flipped = inLoop >= 1 && inLoop <= size_t(inverted);  // from the loop's second byte on
        ASSERT_EQ(placed[at], flipped ? uint8_t(~before[at]) : before[at]) << "byte " << at;
    }
}

// EF0 stops it; the bytes stay as they are.
TEST_F(ProTracker, FunkRepeatStopsAtEF0) {
    Put(0, 0, {Note(12), player_test::LoopedSquare, mod::Extended, Ext(mod::InvertLoop, 0xF)});
    Put(1, 0, {0, 0, mod::Extended, Ext(mod::InvertLoop, 0)});
    EngineRun& run = Start();
    const player::Sample& sample = run.song().samples[player_test::LoopedSquare - 1];
    const uint8_t* placed = run.player().memory + sample.paragraph * player::ParagraphBytes;
    run.PlayTicks(Speed + 1);
    const std::vector<uint8_t> stopped(placed, placed + sample.placedLoop * 2);
    run.PlayTicks(3 * Speed);
    EXPECT_EQ(std::vector<uint8_t>(placed, placed + sample.placedLoop * 2), stopped);
    EXPECT_EQ(run.player().channels[0].funkAt, size_t(Speed)) << "EFF: every tick of the first row";
}

}  // namespace
