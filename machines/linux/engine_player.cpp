/*
 * Plays a module through the player engine into an audio output, which asks for samples through
 * the callback given in Start. The mutex guards the engine, the module, the volumes and the
 * format, since Render may run while other methods are called. The output itself is started and
 * stopped with the mutex free. Whether a module is held is what decides if the player is playing.
 */
#include "machines/linux/engine_player.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "player/smooth_mixer.h"

namespace host {
namespace {
constexpr uint8_t Silence = 0x80;
constexpr size_t RenderLimit = UINT16_MAX;  // samples the engine renders in one call
}  // namespace

EnginePlayer::~EnginePlayer() { Stop(); }

void EnginePlayer::Prepare() {
    if (output_) output_->Prepare();
}

void EnginePlayer::SetVolumes(const Volumes& volumes) {
    const std::lock_guard lock(mutex_);
    // Kept even when nothing plays; Start applies them to the engine it sets up.
    volumes_ = volumes;
    if (!module_) return;
    for (uint8_t channel = 0; channel < mod::Channels; ++channel)
        player::SetChannelVolume(engine_, channel, volumes_[channel]);
}

uint16_t EnginePlayer::Start(std::unique_ptr<pc::PlacedModule> module, uint16_t rate) {
    {
        const std::lock_guard lock(mutex_);
        module_ = std::move(module);
        // The smooth mixer ignores the requested rate and takes the output's own, so no conversion
        // is needed.
        format_ = smooth_ ? AudioFormat{AudioFormat::Signed16, output_ ? output_->NativeRate() : AudioOutput::UsualRate}
                          : AudioFormat{AudioFormat::Unsigned8, rate};
        player::StartPlayer(engine_, module_->song, module_->memory.data(), format_.rate, true);
        for (uint8_t channel = 0; channel < mod::Channels; ++channel)
            player::SetChannelVolume(engine_, channel, volumes_[channel]);
    }
    // Outside the lock, because Render takes the mutex and the output may ask for samples before
    // its Start returns.
    if (output_) output_->Start(format_, [this](uint8_t* samples, size_t count) { Render(samples, count); });
    return PlayerPlaying;
}

void EnginePlayer::Stop() {
    if (!IsPlaying()) return;
    // Must come before the module is freed and without the mutex: a Render still running needs
    // both to finish.
    if (output_) output_->Stop();
    const std::lock_guard lock(mutex_);
    module_.reset();
}

bool EnginePlayer::IsPlaying() const {
    const std::lock_guard lock(mutex_);
    return module_ != nullptr;
}

void EnginePlayer::Render(uint8_t* samples, size_t count) {
    const std::lock_guard lock(mutex_);
    if (format_.encoding == AudioFormat::Signed16) {
        RenderSmooth(reinterpret_cast<int16_t*>(samples), count);
        return;
    }
    if (!module_) {
        std::memset(samples, Silence, count);
        return;
    }
    // The engine's count has 16 bits, so 100000 samples go as 65535 and then 34465.
    for (size_t done = 0; done < count;) {
        const auto block = static_cast<uint16_t>(std::min(count - done, RenderLimit));
        player::RenderSamples(engine_, samples + done, block);
        done += block;
    }
    Scale(samples, count);
}

void EnginePlayer::RenderSmooth(int16_t* samples, size_t count) {
    if (!module_) {
        std::fill_n(samples, count, 0);
        return;
    }
    player::RenderSmoothSamples(engine_, samples, static_cast<uint32_t>(count));
    ScaleSmooth(samples, count);
}

void EnginePlayer::Scale(uint8_t* samples, size_t count) const {
    if (loudness_ == FullLoudness) return;
    // Scales the distance from silence, not the byte: at half loudness 192 becomes 128 + 64 / 2 =
    // 160.
    for (uint8_t& sample : std::span(samples, count))
        sample = static_cast<uint8_t>(Silence + (sample - Silence) * loudness_ / FullLoudness);
}

void EnginePlayer::ScaleSmooth(int16_t* samples, size_t count) const {
    if (loudness_ == FullLoudness) return;
    // Signed samples have their silence at 0, so a plain product is enough.
    for (int16_t& sample : std::span(samples, count)) sample = static_cast<int16_t>(sample * loudness_ / FullLoudness);
}

int EnginePlayer::Position() const {
    const std::lock_guard lock(mutex_);
    return module_ ? engine_.position : -1;
}

}  // namespace host
