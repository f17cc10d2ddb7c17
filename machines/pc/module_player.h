// The virtual PC's module player behind the intro's four player operations:
// the machine reads the module through its DOS, checks and places it with
// our engine's loader, then hands it to whatever plays it (our engine on
// Linux, the page's worklet).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "intro/module_player.h"
#include "player/mod_format.h"
#include "player/song.h"

namespace pc {

// A module the machine has read and our engine's loader took.
struct PlacedModule {
    std::vector<uint8_t> file;    // as much of it as our engine reads
    uint32_t fileBytes = 0;       // of the whole file
    player::Song song;
    std::vector<uint8_t> memory;  // module memory, the patterns and samples placed
};

class ModulePlayer {
public:
    using Volumes = std::array<uint8_t, mod::Channels>;  // value/256 of every note's

    virtual ~ModulePlayer() = default;
    // At PlayerInit: a chance to find the output before any music exists.
    virtual void Prepare() {}
    virtual void SetVolumes(const Volumes& volumes) = 0;
    // Plays `module` at `rate` Hz, looping the song from its first position;
    // returns PlayerStart's status. Only called while nothing plays.
    virtual uint16_t Start(std::unique_ptr<PlacedModule> module, uint16_t rate) = 0;
    virtual void Stop() = 0;  // nothing when nothing plays
    virtual bool IsPlaying() const = 0;
};

}  // namespace pc
