// Where the music goes: the speakers, a file or nowhere. The module player
// starts an output when playback begins and stops it before the module is
// freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace host {

// The music as samples, mono: the Sound Blaster's 8-bit unsigned ones (128
// is silence), or 16-bit signed ones in the host's byte order.
struct AudioFormat {
    enum Encoding : uint8_t { Unsigned8, Signed16 };
    Encoding encoding = Unsigned8;
    uint32_t rate = 0;
    size_t SampleBytes() const { return encoding == Unsigned8 ? 1 : 2; }
    bool operator==(const AudioFormat&) const = default;
};

class AudioOutput {
public:
    // Fills `count` samples of the output's format, from `samples` on.
    using Render = std::function<void(uint8_t* samples, size_t count)>;
    // What an output plays best when the music may choose its rate.
    static constexpr uint32_t UsualRate = 48000;

    virtual ~AudioOutput() = default;
    // At PlayerInit: a chance to find the device before any music exists.
    virtual void Prepare() {}
    // The rate the output plays at without converting.
    virtual uint32_t NativeRate() { return UsualRate; }
    virtual void Start(AudioFormat format, Render render) = 0;
    // Returns once `render` will not be called again.
    virtual void Stop() = 0;
};

}  // namespace host
