// Where the music goes: the speakers, a file or nowhere. The module player
// starts an output when playback begins and stops it before the module is
// freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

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
