// dorvane.exe's module player on an emulated real-mode PC with a Sound
// Blaster and a timer of the test's own: what reaches the DSP, what the
// timer, its vector, DOS memory and the DOS clock go through, the statuses
// of PlayerStart, and every exit while the music plays.
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "player/engine_run.h"
#include "player/fixture_modules.h"
#include "support/elf_symbols.h"
#include "hardware/dsp_ports.h"
#include "hardware/pit_ports.h"
#include "support/fake_dos.h"
#include "support/module_rule.h"

namespace {

using real_mode::FakeDos;
using real_mode::KeyTestEvent;
using real_mode::OpenOutcome;
using real_mode::SoundMachine;
using TimerWrite = std::pair<uint16_t, uint8_t>;

constexpr int MixRate = 12000;
constexpr uint32_t PitClock = 1193182;
constexpr uint16_t Divisor = PitClock / MixRate;  // 99
// What the engine mixes for under DOS: the rate the timer really runs at.
constexpr player::MixRate TimerRate{PitClock, Divisor};
using dsp::DirectOutput, dsp::SpeakerOff, dsp::SpeakerOn;
constexpr uint64_t ChainInterval = MixRate * 10 / 182;  // 659
constexpr uint16_t MusicStatusOffset = 4;               // in MusicSettings
const std::vector<TimerWrite> TakeTimer = {
    {pit::CommandPort, pit::Channel0SquareWave}, {pit::Channel0Port, Divisor}, {pit::Channel0Port, 0}};
const std::vector<TimerWrite> GiveBackTimer = {
    {pit::CommandPort, pit::Channel0SquareWave}, {pit::Channel0Port, 0}, {pit::Channel0Port, 0}};

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<uint8_t>& Module() {
    static const std::vector<uint8_t> module = ReadFile(TOLVU_MODULE);
    return module;
}

uint16_t MusicStatus(const FakeDos& machine) {
    const auto settings = elf_symbols::FindSymbol(DOS_PROGRAM_ELF, "MusicSettings");
    return machine.ProgramWord(static_cast<uint16_t>(settings.address + MusicStatusOffset));
}

FakeDos::Behaviour Playing(KeyTestEvent event, int keyAtKeyTest) {
    return {OpenOutcome::Found, event, false, SoundMachine{.module = Module()}, keyAtKeyTest};
}

// A normal run of 16 key tests (128 frames) with the module: the DSP gets
// the speaker, then exactly what our engine renders on the host, one byte a
// timer interrupt, then silence for the last command and the speaker off; the timer is taken and given back,
// the old handler runs every 659th interrupt, the module's memory is freed
// and the DOS clock is set from the real-time clock.
TEST(DosMusic, PlaysOurEnginesRenderAndGivesEverythingBack) {
    FakeDos machine(ReadFile(DOS_PROGRAM), Playing(KeyTestEvent::None, 16));
    machine.Run();
    const real_mode::SoundRecord& sound = machine.sound;

    ASSERT_EQ(machine.exitCode, 0);
    EXPECT_EQ(MusicStatus(machine), 0);
    ASSERT_GE(sound.dspCommands.size(), 2u);
    EXPECT_EQ(sound.dspCommands.front(), SpeakerOn);
    EXPECT_EQ(sound.dspCommands.back(), SpeakerOff);
    EXPECT_EQ(std::count(sound.dspCommands.begin(), sound.dspCommands.end(), DirectOutput),
              static_cast<long>(sound.samples.size()));
    ASSERT_GT(sound.samples.size(), 4 * ChainInterval);
    const uint64_t playing = sound.samples.size() - 1;  // one a timer interrupt at the mixing rate
    EXPECT_EQ(sound.samples.back(), player::MixBias >> 8) << "the stop's";
    player_test::EngineRun host(Module(), TimerRate);
    EXPECT_EQ(std::vector<uint8_t>(sound.samples.begin(), sound.samples.end() - 1), host.Render(playing))
        << "the ring never ran dry, no sample lost";

    // Every interrupt at the standard rate, before and after, and every 659th in between.
    EXPECT_EQ(sound.oldHandlerCalls, sound.timerInterrupts - playing + playing / ChainInterval);
    std::vector<TimerWrite> expected = TakeTimer;
    expected.insert(expected.end(), GiveBackTimer.begin(), GiveBackTimer.end());
    EXPECT_EQ(sound.timerWrites, expected);
    EXPECT_EQ(machine.vectorsAfter, machine.vectorsBefore) << "vector 08h among them";

    ASSERT_EQ(sound.allocations.size(), 1u);
    EXPECT_EQ(sound.freed, std::vector<uint16_t>{real_mode::AllocatedSegment});
    EXPECT_EQ(sound.openFiles, 0);
    const std::array<uint16_t, 2> date = {2024, 0x0C1F}, time = {0x172D, 0x0C00};  // 23:45:12.00
    EXPECT_EQ(sound.dateSet, date);
    EXPECT_EQ(sound.timeSet, time);
}

// dorvane.exe reads a module of 15 instruments (patterns from byte 600,
// each looped sample from its loop start), Ultimate SoundTracker's by its
// own effect numbers, and plays the funk repeat in its module memory, as
// the engine renders them on the host.
TEST(DosMusic, PlaysSoundTrackersModulesAndTheFunkRepeatAsOurEngine) {
    mod::Module funk;
    for (const player_test::Fixture& fixture : player_test::EffectFamilies())
        if (std::string(fixture.name) == "InvertLoop") funk = fixture.module;
    const std::vector<uint8_t> modules[] = {player_test::SoundTrackerFile(player_test::SoundTrackerSong(), 100),
                                            player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong()),
                                            mod::WriteModule(funk)};
    for (const std::vector<uint8_t>& module : modules) {
        FakeDos machine(ReadFile(DOS_PROGRAM), {OpenOutcome::Found, KeyTestEvent::None, false, SoundMachine{.module = module}, 16});
        machine.Run();
        ASSERT_EQ(machine.exitCode, 0);
        ASSERT_EQ(MusicStatus(machine), 0);
        const std::vector<uint8_t>& samples = machine.sound.samples;
        ASSERT_GT(samples.size(), 4 * ChainInterval);
        const uint64_t playing = samples.size() - 1;  // the last is the stop's silence
        player_test::EngineRun host(module, TimerRate);
        EXPECT_EQ(std::vector<uint8_t>(samples.begin(), samples.end() - 1), host.Render(playing));
    }
}

// Every way out while the music plays stops it first: the timer back at
// its standard rate, vector 08h as before, the speaker off, memory freed.
struct ExitCase {
    const char* name;
    KeyTestEvent event;
    int exitCode;
};
void PrintTo(const ExitCase& exit, std::ostream* out) { *out << exit.name; }

class DosMusicExit : public testing::TestWithParam<ExitCase> {};

TEST_P(DosMusicExit, StopsTheMusicFirst) {
    FakeDos machine(ReadFile(DOS_PROGRAM), Playing(GetParam().event, 0));
    machine.Run();
    const real_mode::SoundRecord& sound = machine.sound;

    ASSERT_EQ(machine.exitCode, GetParam().exitCode);
    EXPECT_GT(sound.timerInterrupts, 0u);
    ASSERT_GE(sound.timerWrites.size(), 3u);
    EXPECT_EQ(std::vector(sound.timerWrites.end() - 3, sound.timerWrites.end()), GiveBackTimer);
    EXPECT_EQ(machine.vectorsAfter, machine.vectorsBefore);
    ASSERT_FALSE(sound.dspCommands.empty());
    EXPECT_EQ(sound.dspCommands.back(), SpeakerOff);
    EXPECT_EQ(sound.freed, std::vector<uint16_t>{real_mode::AllocatedSegment});
}

INSTANTIATE_TEST_SUITE_P(WhilePlaying, DosMusicExit,
                         testing::Values(ExitCase{"CtrlBreak", KeyTestEvent::CtrlBreak, 255},
                                         ExitCase{"CtrlC", KeyTestEvent::CtrlC, 255},
                                         ExitCase{"DivideError", KeyTestEvent::DivideError, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// When the module cannot be played: its status, nothing of the timer
// touched, nothing left allocated or open, silence, and a normal end.
struct StatusCase {
    const char* name;
    SoundMachine machine;
    uint16_t status;
    size_t allocations;  // asked for
    size_t freed;
};
void PrintTo(const StatusCase& status, std::ostream* out) { *out << status.name; }

std::vector<uint8_t> Cut(size_t bytes) { return {Module().begin(), Module().begin() + bytes}; }

class DosMusicStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(DosMusicStatus, PlaysNothingAndTakesNothing) {
    const StatusCase& status = GetParam();
    FakeDos machine(ReadFile(DOS_PROGRAM), {OpenOutcome::Found, KeyTestEvent::None, true, status.machine});
    machine.Run();
    const real_mode::SoundRecord& sound = machine.sound;

    ASSERT_EQ(machine.exitCode, 0);
    EXPECT_EQ(MusicStatus(machine), status.status);
    EXPECT_TRUE(sound.timerWrites.empty());
    EXPECT_TRUE(sound.samples.empty());
    EXPECT_EQ(machine.vectorsAfter, machine.vectorsBefore);
    EXPECT_EQ(sound.allocations.size(), status.allocations);
    EXPECT_EQ(sound.freed.size(), status.freed);
    EXPECT_EQ(sound.openFiles, 0);
    EXPECT_FALSE(sound.timeSet) << "PlayerStop did something with nothing playing";
}

INSTANTIATE_TEST_SUITE_P(
    NotPlaying, DosMusicStatus,
    testing::Values(StatusCase{"Missing", {.module = std::nullopt}, 1, 0, 0},
                    StatusCase{"ShorterThanItsPatterns", {.module = Cut(1084 + 512)}, 1, 0, 0},
                    StatusCase{"ReadFailsInASample", {.module = Module(), .moduleReadFailsAt = 20000}, 1, 1, 1},
                    StatusCase{"TooLittleMemory", {.module = Module(), .freeParagraphs = 100}, 4, 1, 0},
                    // Other trackers' layouts under the M.K. tag: by the header, or once read.
                    StatusCase{"ModsGraveEightChannels", {.module = player_test::ModsGraveFile()}, 1, 0, 0},
                    StatusCase{"UnicTracker", {.module = player_test::UnicFile()}, 1, 0, 0},
                    StatusCase{"NoiseRunner", {.module = player_test::NoiseRunnerFile()}, 1, 1, 1},
                    StatusCase{"AdpcmSamples", {.module = player_test::AdpcmFile()}, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The interrupt's instructions a sample, mixing and the old handler's calls
// included, over 192 frames of `module` (the ring is filled before the
// first interrupt: a run long enough to mix in steady state).
double InstructionsPerSample(std::vector<uint8_t> module) {
    FakeDos machine(ReadFile(DOS_PROGRAM), {OpenOutcome::Found, KeyTestEvent::None, false,
                                            SoundMachine{.module = std::move(module), .countInterruptInstructions = true},
                                            24});
    machine.Run();
    EXPECT_EQ(machine.exitCode, 0);
    EXPECT_FALSE(machine.sound.samples.empty());
    return static_cast<double>(machine.sound.interruptInstructions) / static_cast<double>(machine.sound.samples.size());
}

// Loops of two words at the highest note on every channel cost no more a
// sample than the tune: a loop's end costs the same whatever its length
// and the step, and it comes seldom.
TEST(DosMusicCost, TwoWordLoopsAtTheTopCostNoMoreThanTheTune) {
    const double tune = InstructionsPerSample(Module());
    const double loops = InstructionsPerSample(mod::WriteModule(player_test::TwoWordLoops()));
    RecordProperty("tune", std::to_string(tune));
    RecordProperty("two_word_loops", std::to_string(loops));
    EXPECT_LE(loops, tune);
}

// The one rule for which modules play, as in the page and on the host: our
// engine's loader decides.
class DosModuleRule : public testing::TestWithParam<module_rule::Case> {};

TEST_P(DosModuleRule, StartsWithTheStatusOurEngineGives) {
    const module_rule::Case& rule = GetParam();
    FakeDos machine(ReadFile(DOS_PROGRAM), {OpenOutcome::Found, KeyTestEvent::None, true, SoundMachine{.module = rule.file}});
    machine.Run();
    ASSERT_EQ(machine.exitCode, 0);
    EXPECT_EQ(MusicStatus(machine), rule.status);
    EXPECT_EQ(machine.sound.allocations.size(), rule.status == PlayerPlaying ? 1u : 0u);
    EXPECT_EQ(machine.sound.openFiles, 0);
}

INSTANTIATE_TEST_SUITE_P(Modules, DosModuleRule, testing::ValuesIn(module_rule::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
