// The page's music: the check the page's intro makes before a module goes to
// the worklet (PlayerStart's status words), and the worklet's entry points
// into our engine: the loop back to the first position, the channel volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "intro/module_player.h"
#include "machines/pc/engine_module.h"
#include "machines/web/worklet/music_engine.h"
#include "support/module_rule.h"
#include "support/test_module.h"

namespace {

constexpr uint16_t Rate = 12000;
constexpr size_t PositionSamples = static_cast<size_t>(test_module::PositionSeconds * Rate);

uint16_t Start(const std::vector<uint8_t>& file) {
    uint8_t* buffer = MusicFileBuffer(static_cast<uint32_t>(file.size()));
    if (buffer) std::memcpy(buffer, file.data(), file.size());
    return StartMusic(static_cast<uint32_t>(file.size()), Rate);
}

std::vector<uint8_t> Render(size_t count) {
    std::vector<uint8_t> samples;
    while (samples.size() < count) {
        const auto block = static_cast<uint16_t>(std::min<size_t>(count - samples.size(), MusicBlockLimit));
        const uint8_t* rendered = RenderMusic(block);
        samples.insert(samples.end(), rendered, rendered + block);
    }
    return samples;
}

// The worklet answers PlayerStart's status as the virtual PC does, and
// takes no more of a file than any module's parts need.
TEST(MusicEngine, StartAnswersPlayerStartsStatus) {
    const std::vector<uint8_t> song = test_module::TwoPositionSongFile();
    std::vector<uint8_t> unknownSignature = song;
    std::memcpy(&unknownSignature[mod::SignatureAt], "XYZ!", mod::SignatureBytes);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint16_t status;
    };
    const std::vector<Case> cases = {
        {"the song", song, PlayerPlaying},
        {"shorter than a header", std::vector<uint8_t>(song.begin(), song.begin() + 1000), PlayerCannotRead},
        {"no module's signature", unknownSignature, PlayerCannotRead},
    };
    for (const Case& c : cases) EXPECT_EQ(Start(c.file), c.status) << c.what;
    EXPECT_EQ(MusicFileBuffer(pc::LargestModuleMemory + mod::HeaderBytes + 1), nullptr);
}

// The one rule for which modules play, as on DOS and the host; what it
// takes sounds as the whole module does (a volume byte above 64 plays at 64).
TEST(MusicEngine, StartTakesOnlyTheModulesOurEngineTakes) {
    std::vector<uint8_t> whole;
    for (const module_rule::Case& c : module_rule::Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Start(c.file), c.status);
        if (c.status != PlayerPlaying) continue;
        const std::vector<uint8_t> played = Render(PositionSamples);
        if (whole.empty()) whole = played;
        EXPECT_EQ(played, whole);
    }
    EXPECT_GT(*std::max_element(whole.begin(), whole.end()), 128 + 8);
}

TEST(MusicEngine, AfterTheLastPositionPlaysTheFirstAgainNotTheRestartPosition) {
    ASSERT_EQ(Start(test_module::TwoPositionSongFile()), PlayerPlaying);
    const std::vector<uint8_t> samples = Render(3 * PositionSamples);
    const auto position = [&](size_t n) {
        return std::vector<uint8_t>(samples.begin() + n * PositionSamples, samples.begin() + (n + 1) * PositionSamples);
    };
    EXPECT_NE(position(0), position(1)) << "C-2, then C-3";
    EXPECT_EQ(position(2), position(0)) << "the song's restart byte names position 1";
}

TEST(MusicEngine, ChannelVolumesScaleTheNotes) {
    ASSERT_EQ(Start(test_module::TwoPositionSongFile()), PlayerPlaying);
    const std::vector<uint8_t> full = Render(PositionSamples);
    ASSERT_GT(*std::max_element(full.begin(), full.end()), 128 + 8) << "the square wave sounds";
    ASSERT_EQ(Start(test_module::TwoPositionSongFile()), PlayerPlaying);
    SetMusicVolume(0, 0);
    const std::vector<uint8_t> silent = Render(PositionSamples);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](uint8_t sample) { return sample == 128; }));
}

}  // namespace
