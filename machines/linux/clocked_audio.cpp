/*
 * Renders music by the machine's clock: Start notes the time, CatchUp renders what is due since
 * then, and Stop drops the callback.
 */
#include "machines/linux/clocked_audio.h"

#include <cmath>

namespace host {

ClockedAudio::ClockedAudio(const pc::Clock& clock, Sink sink) : clock_(clock), sink_(std::move(sink)) {}

ClockedAudio::~ClockedAudio() { Stop(); }

void ClockedAudio::Start(uint16_t rate, Render render) {
    render_ = std::move(render);
    rate_ = rate;
    startTime_ = clock_.Now();
    framesRendered_ = 0;
}

void ClockedAudio::Stop() {
    if (!render_) return;
    CatchUp(clock_.Now());
    render_ = nullptr;
}

void ClockedAudio::CatchUp(double now) {
    if (!render_) return;
    // Counting from the start keeps rounding from adding up: at 22050 Hz, 0.01 s gives 220 frames
    // and 0.02 s 441, so the second block has 221.
    const auto due = static_cast<uint64_t>(std::floor((now - startTime_) * rate_));
    if (due <= framesRendered_) return;
    const size_t frames = due - framesRendered_;
    block_.resize(frames * 2);
    render_(block_.data(), frames);
    framesRendered_ = due;
    if (sink_) sink_(block_.data(), frames, rate_);
}

}  // namespace host
