// Our engine behind the four operations on the host: what PlayerStart
// reports, and what the music sounds like once it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/host_machine.h"
#include "machines/pc/engine_module.h"
#include "player/player.h"
#include "intro/module_player.h"
#include "player/fixture_modules.h"
#include "player/mod_format.h"
#include "support/module_rule.h"
#include "support/test_module.h"

namespace {

constexpr uint16_t Rate = 12000;
constexpr size_t TickFrames = Rate / 50;  // one tick at 125 BPM

ScrollText Text(const std::string& text) {
    ScrollText result{};
    result.length = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), result.chars);
    return result;
}

class Player : public HostMachine {
protected:
    ~Player() override { PlayerStop(); }

    uint16_t Start(const std::string& name = "tolvu.mod") {
        uint16_t status = 0xFFFF;
        PlayerStart(status, 7, Rate, 0, 4, Text(name));
        return status;
    }

    // `frames` samples, rendered a tick at a time; `positions` gets the
    // song position after each tick.
    std::vector<uint8_t> Render(size_t frames, std::vector<int>* positions = nullptr) {
        std::vector<uint8_t> samples(frames);
        for (size_t at = 0; at < frames; at += TickFrames) {
            player.Render(&samples[at], std::min(TickFrames, frames - at));
            if (positions) positions->push_back(player.Position());
        }
        return samples;
    }
};

constexpr int Silence = 128;

// Crossings of the silence line in samples [from, to).
int Crossings(const std::vector<uint8_t>& samples, size_t from, size_t to) {
    int count = 0;
    for (size_t i = from + 1; i < to; ++i) count += (samples[i] >= Silence) != (samples[i - 1] >= Silence);
    return count;
}

int Peak(const std::vector<uint8_t>& samples) {
    int peak = 0;
    for (const uint8_t sample : samples) peak = std::max(peak, std::abs(sample - Silence));
    return peak;
}

// Entries of 80h and above in the order list past the song, as old
// trackers left them; under the Startrekker tag libxmp would refuse them.
std::vector<uint8_t> GarbagePastTheSong(std::vector<uint8_t> file, const char* signature) {
    for (uint16_t i = file[mod::SongLengthAt]; i < mod::OrderCount; ++i)
        file[mod::OrderAt + i] = static_cast<uint8_t>(mod::FirstNonPattern + i);
    std::copy_n(signature, mod::SignatureBytes, file.begin() + mod::SignatureAt);
    return file;
}

// A song length above 128: all 128 positions play.
std::vector<uint8_t> LongerThanTheOrderList(std::vector<uint8_t> file) {
    file[mod::SongLengthAt] = 0xC0;
    return file;
}

TEST_F(Player, StartsAWholeModuleAndReportsEveryUnplayableFileWithStatus1) {
    const std::vector<uint8_t> song = test_module::TwoPositionSongFile();
    struct Case {
        const char* what;
        std::string name;
        std::vector<uint8_t> bytes;  // written as `name` unless empty
        uint16_t status;
    };
    const std::string longest(52 - 4, 'n');
    const Case cases[] = {
        {"a whole module", "tolvu.mod", song, 0},
        {"the name in other case", "TOLVU.MOD", song, 0},
        {"52 characters", longest + ".mod", song, 0},
        {"53 characters", longest + "n.mod", song, 1},
        {"no such file", "absent.mod", {}, 1},
        {"a folder", "folder", {}, 1},
        {"one sample byte short", "tolvu.mod", {song.begin(), song.end() - 1}, 1},
        {"cut in the patterns", "tolvu.mod", {song.begin(), song.begin() + 1500}, 1},
        {"only the header", "tolvu.mod", {song.begin(), song.begin() + 1084}, 1},
        {"no module", "tolvu.mod", std::vector<uint8_t>(song.size(), 'x'), 1},
        {"larger than conventional memory, no module", "tolvu.mod", std::vector<uint8_t>(640 * 1024 + 1), 1},
        {"garbage past the song", "tolvu.mod", GarbagePastTheSong(song, "M.K."), 0},
        {"garbage past the song under FLT4", "tolvu.mod", GarbagePastTheSong(song, "FLT4"), 0},
        {"a song longer than the order list", "tolvu.mod", LongerThanTheOrderList(song), 0},
        {"Mod's Grave's eight channels", "tolvu.mod", player_test::ModsGraveFile(), 1},
        {"UNIC Tracker's cells", "tolvu.mod", player_test::UnicFile(), 1},
        {"NoiseRunner's layout", "tolvu.mod", player_test::NoiseRunnerFile(), 1},
        {"ADPCM samples", "tolvu.mod", player_test::AdpcmFile(), 1},
    };
    std::filesystem::create_directory(folder / "folder");
    for (const Case& c : cases) {
        std::filesystem::remove(folder / c.name);
        if (!c.bytes.empty()) WriteFile(c.name, c.bytes);
        EXPECT_EQ(Start(c.name), c.status) << c.what;
        EXPECT_EQ(player.IsPlaying(), c.status == 0) << c.what;
        EXPECT_EQ(machine.files.OpenCount(), 0) << c.what;
        PlayerStop();
        EXPECT_FALSE(player.IsPlaying()) << c.what;
    }
}

// Each refusal says in one line why the intro runs without music; what
// plays says nothing.
TEST_F(Player, ARefusedModuleSaysWhyInOneLine) {
    std::vector<uint8_t> eightChannels = test_module::TwoPositionSongFile();
    std::copy_n("8CHN", mod::SignatureBytes, eightChannels.begin() + mod::SignatureAt);
    const std::vector<uint8_t> song = test_module::TwoPositionSongFile();
    const std::string silent = "; the intro runs without music";
    const std::pair<std::vector<uint8_t>, std::string> cases[] = {
        {song, ""},
        {{}, "tolvu.mod: not found" + silent},
        {{song.begin(), song.end() - 1}, "tolvu.mod: shorter than its header says (its patterns and samples are not all there)" + silent},
        {eightChannels, "tolvu.mod: not a four-channel MOD (no tag of one, and not a 15-instrument module)" + silent},
        {player_test::ModsGraveFile(), "tolvu.mod: not a four-channel MOD (an 8-channel layout under an M.K. tag)" + silent},
        {player_test::NoiseRunnerFile(), "tolvu.mod: not a four-channel MOD (NoiseRunner's layout under an M.K. tag)" + silent},
        {player_test::AdpcmFile(), "tolvu.mod: not a four-channel MOD (ModPlug's packed ADPCM samples)" + silent},
        {std::vector<uint8_t>(640 * 1024 + 1), "tolvu.mod: not a four-channel MOD (no tag of one, and not a 15-instrument module)" + silent},
    };
    std::vector<std::string> lines;
    frontEnd.onMusicRefused = [&](const std::string& line) { lines.push_back(line); };
    for (const auto& [file, line] : cases) {
        SCOPED_TRACE(line);
        std::filesystem::remove(folder / "tolvu.mod");
        if (!file.empty()) WriteFile("tolvu.mod", file);
        lines.clear();
        Start();
        PlayerStop();
        EXPECT_EQ(lines, line.empty() ? std::vector<std::string>{} : std::vector<std::string>{line});
    }
}

// The one rule for which modules play: our engine's loader decides, and
// what it takes sounds as the whole module does (a volume byte above 64
// plays at 64).
TEST_F(Player, TakesOnlyTheModulesOurEngineTakes) {
    std::vector<uint8_t> whole;
    for (const module_rule::Case& c : module_rule::Cases()) {
        SCOPED_TRACE(c.name);
        WriteFile("tolvu.mod", c.file);
        EXPECT_EQ(Start(), c.status);
        if (c.status == PlayerPlaying) {
            const std::vector<uint8_t> played = Render(TickFrames * 30);
            if (whole.empty()) whole = played;
            EXPECT_EQ(played, whole);
        }
        PlayerStop();
    }
    EXPECT_GT(Peak(whole), 8);
}

TEST_F(Player, ASecondStartReportsStatus2AndLeavesTheFirstPlaying) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    ASSERT_EQ(Start(), 0);
    Render(TickFrames * 30);
    EXPECT_EQ(player.Position(), 1);
    EXPECT_EQ(Start("missing.mod"), 2);
    EXPECT_EQ(Start(), 2);
    EXPECT_EQ(player.Position(), 1);  // not restarted
    EXPECT_EQ(machine.files.OpenCount(), 0);
}

TEST_F(Player, NothingPlayingRendersSilenceAndStopDoesNothing) {
    PlayerStop();
    std::vector<uint8_t> samples(100, 123);
    player.Render(samples.data(), samples.size());
    EXPECT_EQ(samples, std::vector<uint8_t>(100, Silence));
    EXPECT_EQ(player.Position(), -1);

    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    ASSERT_EQ(Start(), 0);
    EXPECT_GT(Peak(Render(TickFrames * 4)), 0);
    PlayerStop();
    EXPECT_EQ(Peak(Render(TickFrames * 4)), 0);
}

// The song is two positions of 0.48 s; its restart byte says 1, but the
// endless loop goes on from position 0 with no gap.
TEST_F(Player, PastItsEndTheSongGoesOnFromItsFirstPositionWithoutAGap) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    ASSERT_EQ(Start(), 0);
    const auto positionFrames = static_cast<size_t>(test_module::PositionSeconds * Rate);
    std::vector<int> positions;
    const std::vector<uint8_t> samples = Render(positionFrames * 5, &positions);

    const size_t ticksPerPosition = positionFrames / TickFrames;
    for (size_t tick = 0; tick < positions.size(); ++tick)
        EXPECT_EQ(positions[tick], tick / ticksPerPosition % 2) << "tick " << tick;

    // Each position's tone by its zero crossings, on the middle of the position.
    auto tone = [&](size_t position) {
        return Crossings(samples, position * positionFrames + positionFrames / 4,
                         position * positionFrames + positionFrames * 3 / 4);
    };
    const int low = tone(0), high = tone(1);
    EXPECT_NEAR(high, 2 * low, low / 10);
    EXPECT_NEAR(tone(2), low, 2);
    EXPECT_NEAR(tone(3), high, 2);

    // No stretch of silence around the seam between positions 1 and 2.
    const size_t seam = 2 * positionFrames;
    size_t quietRun = 0, longestQuiet = 0;
    for (size_t i = seam - positionFrames / 2; i < seam + positionFrames / 2; ++i) {
        quietRun = samples[i] == Silence ? quietRun + 1 : 0;
        longestQuiet = std::max(longestQuiet, quietRun);
    }
    EXPECT_LT(longestQuiet, 12u);  // 1 ms
}

TEST_F(Player, ChannelVolumesScaleByTheirLowByteOver256) {
    WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    auto peakWith = [&](uint16_t volume) {
        PlayerSetVolumes(volume, 255, 255, 255);  // the square wave plays on channel 1
        EXPECT_EQ(Start(), 0);
        const int peak = Peak(Render(TickFrames * 10));
        PlayerStop();
        return peak;
    };
    const int full = peakWith(255);
    ASSERT_GT(full, 8);
    EXPECT_NEAR(peakWith(128), full / 2, 1);
    EXPECT_EQ(peakWith(0x100), 0);
    EXPECT_EQ(peakWith(0x1FF), full);
}

// What plays is our engine's render of the module, sample for sample, as
// the page's worklet and the DOS program's Sound Blaster get it; the
// loudness scales each sample's distance from silence.
TEST_F(Player, PlaysOurEnginesRenderScaledByTheLoudness) {
    const std::vector<uint8_t> file = test_module::TwoPositionSongFile();
    WriteFile("tolvu.mod", file);
    player::Song song;
    std::vector<uint8_t> memory(pc::LargestModuleMemory);
    ASSERT_EQ(pc::LoadModule(file.data(), static_cast<uint32_t>(file.size()), song, memory.data(), pc::LargestModuleMemory).status,
              PlayerPlaying);
    player::Player engine;
    player::StartPlayer(engine, song, memory.data(), Rate, true);
    std::vector<uint8_t> expected(TickFrames * 40);
    player::RenderSamples(engine, expected.data(), static_cast<uint16_t>(expected.size()));

    for (const int loudness : {100, 50, 0}) {
        SCOPED_TRACE(loudness);
        player.SetLoudness(loudness);
        ASSERT_EQ(Start(), 0);
        const std::vector<uint8_t> played = Render(expected.size());
        PlayerStop();
        ASSERT_EQ(played.size(), expected.size());
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ(played[i] - Silence, (expected[i] - Silence) * loudness / 100) << "sample " << i;
    }
}

}  // namespace
