#include "module_oracle.h"

#include <array>
#include <fstream>
#include <vector>

#include "machines/pc/module_player.h"
#include "player/song.h"

namespace fuzz {
namespace {
using host::ModulePlayer;
constexpr uint16_t MixRate = 12000;  // the intro's
constexpr size_t RenderFrames = 4096;
constexpr int Renders = 3;

bool OurEngineTakes(std::span<const uint8_t> module) {
    player::Song song;
    return module.size() <= UINT32_MAX &&
           player::ReadModuleHeader(module.data(), static_cast<uint32_t>(module.size()), song);
}
}  // namespace

ModuleOracle::ModuleOracle(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ModuleOracle::Check(std::span<const uint8_t> module, uint16_t& status) {
    std::ofstream(folder_ / "tolvu.mod", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
    host::DosFiles files;
    files.directory = folder_;
    if (duringRead) files.onRead = [&](uint16_t) { duringRead(files); };
    ModulePlayer player;
    status = player.Start(files, "tolvu.mod", MixRate);
    if (files.OpenCount() != 0) return "a file was left open";
    if (status != ModulePlayer::Playing && status != ModulePlayer::Unplayable && status != ModulePlayer::OutOfMemory)
        return "the start answered status " + std::to_string(status);
    if (player.IsPlaying() != (status == ModulePlayer::Playing)) return "the player plays against its status";
    if (status == ModulePlayer::Playing && !OurEngineTakes(module)) return "it plays a module our engine refuses";
    if (status == ModulePlayer::Unplayable && OurEngineTakes(module)) return "it refuses a module our engine takes";
    std::vector<int16_t> samples(RenderFrames * 2);
    for (int i = 0; i < Renders; ++i) player.Render(samples.data(), RenderFrames);
    if (player.IsPlaying() && player.Position() < 0) return "playing at no position";
    player.Stop();
    if (player.IsPlaying() || player.Position() != -1) return "the player plays on after its stop";
    return {};
}

}  // namespace fuzz
