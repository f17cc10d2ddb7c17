// Where the music goes: the speakers, a file or nowhere. The module player
// starts an output when playback begins and stops it before the module is
// freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

// A copy of the music as it is rendered: `frames` stereo frames at `rate`
// Hz, the first for machine time `time`; none (frames 0) when it starts.
using MusicTap = std::function<void(const int16_t* samples, size_t frames, uint16_t rate, double time)>;

class AudioOutput {
public:
    // Fills `frames` stereo frames, 16-bit left and right, with the music.
    using Render = std::function<void(int16_t* samples, size_t frames)>;
    virtual ~AudioOutput() = default;
    // At PlayerInit: a chance to find the device before any music exists.
    virtual void Prepare() {}
    virtual void Start(uint16_t rate, Render render) = 0;
    // Returns once `render` will not be called again.
    virtual void Stop() = 0;
};

}  // namespace host
