// Music rendered in step with the machine's clock: whenever the machine's
// time has moved on, the samples due by then, MixRate a second of machine
// time. Deterministic on the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "machines/linux/audio_output.h"
#include "machines/pc/clock.h"

namespace host {

class ClockedAudio : public AudioOutput {
public:
    // `tap` takes each block rendered, and hears the start; none: the
    // samples go nowhere.
    ClockedAudio(const pc::Clock& clock, MusicTap tap);
    ~ClockedAudio() override;
    void Start(uint16_t rate, Render render) override;
    void Stop() override;  // renders what is due by now first
    // Renders what is due by machine time `now`.
    void CatchUp(double now);

private:
    const pc::Clock& clock_;
    MusicTap tap_;
    Render render_;
    uint16_t rate_ = 0;
    double startTime_ = 0;
    uint64_t framesRendered_ = 0;
    std::vector<int16_t> block_;
};

}  // namespace host
