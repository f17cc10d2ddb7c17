// The block mixer: headroom, volumes, samples past 64 KB, loops shorter than
// a step, and that blocks and players do not touch each other.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine_run.h"
#include "fixture_modules.h"

namespace {

using mod::Cell;
using player_test::EngineRun;
using player_test::Note;

constexpr uint16_t MixRate = 12000;
constexpr uint8_t Silence = 128;

mod::Instrument Constant(int8_t value, size_t bytes = 64) { return {"", std::vector<int8_t>(bytes, value), 0, 64, 0, static_cast<uint32_t>(bytes)}; }

// Each channel plays instrument 1 from row 0 on.
mod::Module AllChannels(mod::Instrument instrument, int channels = mod::Channels) {
    mod::Module module = player_test::BaseModule(1);
    module.instruments[0] = std::move(instrument);
    for (int channel = 0; channel < channels; ++channel) module.patterns[0][0][channel] = {Note(12), 1, 0, 0};
    return module;
}

std::vector<uint8_t> Play(const mod::Module& module, size_t samples, uint16_t rate = MixRate) {
    const std::vector<uint8_t> file = mod::WriteModule(module);
    EngineRun run(file, rate);
    return run.Render(samples);
}

TEST(Mixer, IsSilentWithNothingToPlay) {
    const std::vector<uint8_t> samples = Play(player_test::BaseModule(1), 2000);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](uint8_t s) { return s == Silence; }));
}

// value * 63 (volume 64 at channel volume 255/256) per channel, summed,
// over 256: four channels at either extreme stay inside the byte.
TEST(Mixer, FourChannelsAtFullScaleKeepHeadroom) {
    EXPECT_EQ(Play(AllChannels(Constant(127)), 100).back(), Silence + (4 * 127 * 63 >> 8));
    EXPECT_EQ(Play(AllChannels(Constant(-128)), 100).back(), Silence + (4 * -128 * 63 >> 8));
    EXPECT_EQ(Play(AllChannels(Constant(100), 1), 100).back(), Silence + (100 * 63 >> 8));
}

TEST(Mixer, ChannelVolumeScalesTheNoteVolume) {
    const std::vector<uint8_t> file = mod::WriteModule(AllChannels(Constant(127), 2));
    EngineRun run(file, MixRate);
    player::SetChannelVolume(run.player(), 0, 128);
    player::SetChannelVolume(run.player(), 1, 0);
    player::SetChannelVolume(run.player(), 7, 0);  // no such channel: nothing changes
    EXPECT_EQ(run.Render(100).back(), Silence + (127 * (64 * 128 >> 8) >> 8));
}

TEST(Mixer, BlockSizesDoNotChangeTheSound) {
    const std::vector<uint8_t> file = mod::WriteModule(player_test::BusyModule());
    EngineRun whole(file, MixRate);
    const std::vector<uint8_t> expected = whole.Render(30000);
    for (size_t block : {1, 7, 256, 4000}) {
        EngineRun blocks(file, MixRate);
        std::vector<uint8_t> samples;
        while (samples.size() < expected.size()) {
            const std::vector<uint8_t> part = blocks.Render(std::min(block, expected.size() - samples.size()));
            samples.insert(samples.end(), part.begin(), part.end());
        }
        EXPECT_EQ(samples, expected) << "blocks of " << block;
    }
}

TEST(Mixer, PlayersAreIndependent) {
    const std::vector<uint8_t> busy = mod::WriteModule(player_test::BusyModule());
    const std::vector<uint8_t> other = mod::WriteModule(player_test::EffectFamilies().front().module);
    EngineRun alone(busy, MixRate);
    const std::vector<uint8_t> expected = alone.Render(20000);
    EngineRun first(busy, MixRate), second(other, 8000);
    std::vector<uint8_t> samples;
    for (int block = 0; block < 20; ++block) {
        const std::vector<uint8_t> part = first.Render(1000);
        samples.insert(samples.end(), part.begin(), part.end());
        second.Render(777);
    }
    EXPECT_EQ(samples, expected);
}

// 70000 silent bytes, then 30000 loud ones: the loud part sounds when the
// position passes 70000 and ends with the sample.
TEST(Mixer, PlaysSamplesLongerThan64KB) {
    std::vector<int8_t> data(100000, 0);
    std::fill(data.begin() + 70000, data.end(), int8_t{100});
    mod::Module module = AllChannels({"", data, 0, 64, 0, 0}, 1);
    module.patterns[0][0][0].period = Note(24);
    const std::vector<uint8_t> samples = Play(module, 80000);
    const double bytesPerSample = double(mod::PaulaClock) / Note(24) / MixRate;
    const auto loudFrom = static_cast<size_t>(70000 / bytesPerSample), loudTo = static_cast<size_t>(100000 / bytesPerSample);
    const uint8_t loud = Silence + (100 * 63 >> 8);
    EXPECT_EQ(samples.at(loudFrom - 10), Silence);
    EXPECT_EQ(samples.at(loudFrom + 10), loud);
    EXPECT_EQ(samples.at(loudTo - 10), loud);
    EXPECT_EQ(samples.at(loudTo + 10), Silence);
}

// At the highest note and the lowest rate a step passes the whole loop.
TEST(Mixer, LoopsShorterThanAStepStayInTheLoop) {
    mod::Module module = AllChannels({"", {100, 100, 100, 100, -100, -100, -100, -100}, 0, 64, 0, 8}, 1);
    module.patterns[0][0][0].period = Note(35);
    const std::vector<uint8_t> samples = Play(module, 4000, player::MinMixRate);
    EXPECT_EQ(std::set<uint8_t>(samples.begin() + 1, samples.end()),
              (std::set<uint8_t>{Silence + (100 * 63 >> 8), Silence + (-100 * 63 >> 8)}));
}

}  // namespace

// A retrigger on a channel that has had no note starts a sample with no
// pitch: it stays silent instead of stepping by nothing.
TEST(Mixer, ARetriggerBeforeAnyNoteIsSilent) {
    mod::Module module = player_test::BaseModule(1);
    module.instruments[0] = Constant(100);
    module.patterns[0][0][0] = {0, 1, 0xE, 0x93};
    const std::vector<uint8_t> samples = Play(module, 2000);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](uint8_t s) { return s == Silence; }));
}
