#include "machines/linux/clocked_audio.h"

#include <cmath>

namespace host {

ClockedAudio::ClockedAudio(const pc::Clock& clock, MusicTap tap) : clock_(clock), tap_(std::move(tap)) {}

ClockedAudio::~ClockedAudio() { Stop(); }

void ClockedAudio::Start(uint16_t rate, Render render) {
    render_ = std::move(render);
    rate_ = rate;
    startTime_ = clock_.Now();
    framesRendered_ = 0;
    if (tap_) tap_(nullptr, 0, rate_, startTime_);
}

void ClockedAudio::Stop() {
    if (!render_) return;
    CatchUp(clock_.Now());
    render_ = nullptr;
}

void ClockedAudio::CatchUp(double now) {
    if (!render_) return;
    const auto due = static_cast<uint64_t>(std::floor((now - startTime_) * rate_));
    if (due <= framesRendered_) return;
    const size_t frames = due - framesRendered_;
    block_.resize(frames * 2);
    render_(block_.data(), frames);
    const double time = startTime_ + double(framesRendered_) / rate_;
    framesRendered_ = due;
    if (tap_) tap_(block_.data(), frames, rate_, time);
}

}  // namespace host
