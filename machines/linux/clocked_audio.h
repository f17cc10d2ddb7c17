// Music rendered in step with the machine's clock: whenever the machine's
// time has moved on, the samples due by then, the format's rate a second of
// machine time. Deterministic on the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "machines/linux/audio_output.h"
#include "machines/pc/clock.h"

namespace host {

class ClockedAudio : public AudioOutput {
public:
    // Takes each block rendered (a recording, a video's sound track), with
    // the machine time of its first sample, and hears the start as a block
    // of none; none: the samples go nowhere.
    using Sink = std::function<void(const uint8_t* samples, size_t count, AudioFormat format, double time)>;
    ClockedAudio(const pc::Clock& clock, Sink sink);
    ~ClockedAudio() override;
    void Start(AudioFormat format, Render render) override;
    void Stop() override;  // renders what is due by now first
    // Renders what is due by machine time `now`.
    void CatchUp(double now);

private:
    const pc::Clock& clock_;
    Sink sink_;
    Render render_;
    AudioFormat format_;
    double startTime_ = 0;
    uint64_t rendered_ = 0;
    std::vector<uint8_t> block_;
};

}  // namespace host
