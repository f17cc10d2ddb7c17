// libFuzzer: any file through the engine's loader and, when it takes it
// (its data too), a second of playback; ASan watches every read of the
// module and the state.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/disguised_formats.h"
#include "player/module_memory.h"
#include "player/player.h"

namespace {

constexpr uint16_t RateStep = 176;  // the title's first byte picks the rate: 4000-48880 Hz
constexpr uint16_t Block = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    player::Song song{};
    if (size < mod::HeaderBytes || size > UINT32_MAX ||
        player::ReadModuleHeader(data, static_cast<uint32_t>(size), song) != player::Refusal::None)
        return 0;
    std::vector<uint8_t> memory(size_t{song.paragraphs} * player::ParagraphBytes);
    player::PlaceModule(data, song, memory.data());
    if (player::HoldsProTrackerData(song, memory.data()) != player::Refusal::None) return 0;

    const auto rate = static_cast<uint16_t>(player::MinMixRate + data[0] * RateStep);
    auto engine = std::make_unique<player::Player>();
    player::StartPlayer(*engine, song, memory.data(), rate, true);
    uint8_t samples[Block];
    for (uint32_t done = 0; done < rate; done += Block) {
        player::RenderSamples(*engine, samples, Block);
        if (engine->position >= song.length || engine->row >= mod::Rows) __builtin_trap();
    }
    return 0;
}
