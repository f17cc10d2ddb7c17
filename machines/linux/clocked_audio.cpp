/*
 * Turns clock time into sample counts: CatchUp renders the difference between the samples due
 * since Start and those already rendered, then hands the block to the sink.
 */
#include "machines/linux/clocked_audio.h"

#include <cmath>

namespace host {

ClockedAudio::ClockedAudio(const pc::Clock& clock, Sink sink) : clock_(clock), sink_(std::move(sink)) {}

ClockedAudio::~ClockedAudio() { Stop(); }

void ClockedAudio::Start(AudioFormat format, Render render) {
    render_ = std::move(render);
    format_ = format;
    startTime_ = clock_.Now();
    rendered_ = 0;
    if (sink_) sink_(nullptr, 0, format_, startTime_);
}

void ClockedAudio::Stop() {
    if (!render_) return;
    CatchUp(clock_.Now());
    render_ = nullptr;
}

void ClockedAudio::CatchUp(double now) {
    if (!render_) return;
    // Counted from the start each time, so rounding never adds up: 0.0101 s at 12000 Hz is 121.2,
    // giving 121 samples now and the fraction later.
    const auto due = static_cast<uint64_t>(std::floor((now - startTime_) * format_.rate));
    if (due <= rendered_) return;
    const size_t count = due - rendered_;
    block_.resize(count * format_.SampleBytes());
    render_(block_.data(), count);
    const double time = startTime_ + double(rendered_) / format_.rate;
    rendered_ = due;
    if (sink_) sink_(block_.data(), count, format_, time);
}

}  // namespace host
