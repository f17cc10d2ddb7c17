// The virtual PC's module player behind the intro's four player operations:
// the machine reads the module through its DOS and checks it, then hands
// the bytes to whatever plays them (libxmp on Linux, the page's worklet).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "intro/module_player.h"

namespace pc {

class ModulePlayer {
public:
    static constexpr uint16_t Channels = 4;
    using Volumes = std::array<uint8_t, Channels>;  // value/256 of every note's

    virtual ~ModulePlayer() = default;
    // At PlayerInit: a chance to find the output before any music exists.
    virtual void Prepare() {}
    virtual void SetVolumes(const Volumes& volumes) = 0;
    // Plays `module` at `rate` Hz, looping the song from its first position;
    // returns PlayerStart's status. Only called while nothing plays.
    virtual uint16_t Start(std::vector<uint8_t> module, uint16_t rate) = 0;
    virtual void Stop() = 0;  // nothing when nothing plays
    virtual bool IsPlaying() const = 0;
};

}  // namespace pc
