#include "machines/linux/clocked_audio.h"

#include <cmath>

namespace host {

ClockedAudio::ClockedAudio(Clock& clock, Sink sink) : clock_(clock), sink_(std::move(sink)) {}

ClockedAudio::~ClockedAudio() { Stop(); }

void ClockedAudio::Start(uint16_t rate, Render render) {
    render_ = std::move(render);
    rate_ = rate;
    startTime_ = clock_.Now();
    framesRendered_ = 0;
    clock_.onWake = [this](double now) { CatchUp(now); };
}

void ClockedAudio::Stop() {
    if (!render_) return;
    CatchUp(clock_.Now());
    clock_.onWake = nullptr;
    render_ = nullptr;
}

void ClockedAudio::CatchUp(double now) {
    const auto due = static_cast<uint64_t>(std::floor((now - startTime_) * rate_));
    if (due <= framesRendered_) return;
    const size_t frames = due - framesRendered_;
    block_.resize(frames * 2);
    render_(block_.data(), frames);
    framesRendered_ = due;
    if (sink_) sink_(block_.data(), frames, rate_);
}

}  // namespace host
