/*
 * Writes the given bytes to tolvu.mod, starts that file through a freshly made virtual PC and
 * checks the answer against our engine's loader run directly on the same bytes. The two paths must
 * give the same status, whether the module plays or is refused. Whatever the status, the player is
 * then rendered and stopped, so a refused module must survive those calls too. The first broken
 * rule ends the check with its text.
 */
#include "module_oracle.h"

#include <array>
#include <fstream>
#include <vector>

#include "machines/linux/engine_player.h"
#include "support/open_machine.h"
#include "machines/pc/engine_module.h"
#include "machines/pc/program_memory.h"
#include "player/song.h"

namespace fuzz {
namespace {
constexpr uint16_t MixRate = 12000;  // the intro's
constexpr size_t RenderFrames = 4096;
constexpr int Renders = 3;

// Our engine's way in on the raw bytes.
uint16_t EngineStatus(std::span<const uint8_t> module) {
    player::Song song;
    // No dorvane.exe beside it: DOS leaves the module the memory after a PSP.
    const uint32_t memoryBytes = pc::ModuleMemoryBytes(pc::ProgramParagraphs({}));
    // Exactly as large as the limit passed to the loader, so a write past that limit is also past
    // this block.
    std::vector<uint8_t> memory(memoryBytes);
    return pc::LoadModule(module.data(), static_cast<uint32_t>(module.size()), song, memory.data(), memoryBytes).status;
}
}  // namespace

ModuleOracle::ModuleOracle(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::string ModuleOracle::Check(std::span<const uint8_t> module, uint16_t& status) {
    // The stream is a temporary: it is closed, and its bytes are in the file, before StartMusic
    // opens it.
    std::ofstream(folder_ / "tolvu.mod", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
    OpenMachine machine(std::make_unique<pc::VirtualClock>(), pc::SoundCard::Present,
                        std::make_unique<host::EnginePlayer>());
    auto& player = static_cast<host::EnginePlayer&>(machine.Player());
    ObservedDosFiles& files = machine.files;
    files.SetDirectory(folder_);
    if (duringRead) files.onRead = [&](uint16_t) { duringRead(files); };
    status = machine.StartMusic("tolvu.mod", MixRate);
    if (files.OpenCount() != 0) return "a file was left open";
    if (status != PlayerPlaying && status != PlayerCannotRead && status != PlayerOutOfMemory)
        return "the start answered status " + std::to_string(status);
    // Holds both ways: playing after a refusal is as wrong as silence after PlayerPlaying.
    if (player.IsPlaying() != (status == PlayerPlaying)) return "the player plays against its status";
    if (status != EngineStatus(module))
        return "the start answered " + std::to_string(status) + " where our engine answers " +
               std::to_string(EngineStatus(module));
    std::vector<uint8_t> samples(RenderFrames);
    // 3 x 4096 frames are 12288, just over a second at MixRate.
    for (int i = 0; i < Renders; ++i) player.Render(samples.data(), RenderFrames);
    if (player.IsPlaying() && player.Position() < 0) return "playing at no position";
    player.Stop();
    if (player.IsPlaying() || player.Position() != -1) return "the player plays on after its stop";
    return {};
}

}  // namespace fuzz
