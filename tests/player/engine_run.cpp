/*
 * Reads a module's header, places its parts in memory_ and starts a player on them, which Render
 * and PlayTicks then drive. The player works on song_ and memory_, so the three live and die
 * together.
 */
#include "engine_run.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "player/disguised_formats.h"

namespace player_test {

EngineRun::EngineRun(std::span<const uint8_t> file, player::MixRate rate, bool repeat) {
    const bool accepted = file.size() >= mod::HeaderBytes &&
                          player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song_) == player::Refusal::None;
    // With song_ cleared, a refused file has no paragraphs and memory_ stays empty; the test fails
    // below but construction goes on.
    if (!accepted) song_ = {};
    memory_.assign(size_t{song_.paragraphs} * player::ParagraphBytes, 0);
    if (accepted) player::PlaceModule(file.data(), song_, memory_.data());
    EXPECT_TRUE(accepted && player::HoldsProTrackerData(song_, memory_.data()) == player::Refusal::None)
        << "the engine refused the module";
    player::StartPlayer(player_, song_, memory_.data(), rate, repeat);
}

std::vector<uint8_t> EngineRun::Render(size_t count) {
    std::vector<uint8_t> samples(count);
    for (size_t done = 0; done < count;) {
        // RenderSamples takes a 16-bit count: 150000 samples go as 65535, 65535 and 18930.
        const auto block = static_cast<uint16_t>(std::min<size_t>(count - done, UINT16_MAX));
        player::RenderSamples(player_, samples.data() + done, block);
        done += block;
    }
    return samples;
}

std::vector<uint8_t> EngineRun::PlayTicks(int count) {
    std::vector<uint8_t> samples;
    for (int tick = 0; tick < count; ++tick) {
        player::PlayTick(player_);
        const std::vector<uint8_t> block = Render(player_.samplesLeft);
        samples.insert(samples.end(), block.begin(), block.end());
    }
    return samples;
}

}  // namespace player_test
