#include "module_oracle.h"

#include <array>
#include <fstream>
#include <vector>

#include "machines/linux/xmp_player.h"
#include "machines/pc/virtual_pc.h"
#include "player/disguised_formats.h"
#include "player/song.h"

namespace fuzz {
namespace {
constexpr uint16_t MixRate = 12000;  // the intro's
constexpr size_t RenderFrames = 4096;
constexpr int Renders = 3;

// Its loader, and its check of the placed patterns and samples.
bool OurEngineTakes(std::span<const uint8_t> module) {
    player::Song song;
    if (module.size() > UINT32_MAX || player::ReadModuleHeader(module.data(), static_cast<uint32_t>(module.size()), song) != player::Refusal::None)
        return false;
    std::vector<uint8_t> memory(size_t{song.paragraphs} * player::ParagraphBytes);
    player::PlaceModule(module.data(), song, memory.data());
    return player::HoldsProTrackerData(song, memory.data()) == player::Refusal::None;
}
}  // namespace

ModuleOracle::ModuleOracle(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ModuleOracle::Check(std::span<const uint8_t> module, uint16_t& status) {
    std::ofstream(folder_ / "tolvu.mod", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
    pc::Machine machine(std::make_unique<pc::VirtualClock>(), pc::SoundCard::Present,
                        std::make_unique<host::XmpPlayer>());
    auto& player = static_cast<host::XmpPlayer&>(machine.Player());
    pc::DosFiles& files = machine.files;
    files.SetDirectory(folder_);
    if (duringRead) files.onRead = [&](uint16_t) { duringRead(files); };
    status = machine.StartMusic("tolvu.mod", MixRate);
    if (files.OpenCount() != 0) return "a file was left open";
    if (status != PlayerPlaying && status != PlayerCannotRead && status != PlayerOutOfMemory)
        return "the start answered status " + std::to_string(status);
    if (player.IsPlaying() != (status == PlayerPlaying)) return "the player plays against its status";
    if (status == PlayerPlaying && !OurEngineTakes(module)) return "it plays a module our engine refuses";
    if (status == PlayerCannotRead && OurEngineTakes(module)) return "it refuses a module our engine takes";
    std::vector<int16_t> samples(RenderFrames * 2);
    for (int i = 0; i < Renders; ++i) player.Render(samples.data(), RenderFrames);
    if (player.IsPlaying() && player.Position() < 0) return "playing at no position";
    player.Stop();
    if (player.IsPlaying() || player.Position() != -1) return "the player plays on after its stop";
    return {};
}

}  // namespace fuzz
