/*
 * Plays a module through libxmp, driven by whatever asks for samples. Start loads the module and
 * gives the output a callback into Render; Stop ends the output before it frees the context.
 * context_ is set only while a module plays, and mutex_ guards it and the volumes, since Render
 * may run on the output's thread.
 */
#include "machines/linux/xmp_player.h"

#include <xmp.h>

#include <cstring>

namespace host {
namespace {
constexpr uint8_t FullVolumePercent = 100;
constexpr int RenderForever = 0;  // xmp_play_buffer's loop count

uint16_t StatusOf(int xmpResult) {
    if (xmpResult == 0) return PlayerPlaying;
    return xmpResult == -XMP_ERROR_SYSTEM ? PlayerOutOfMemory : PlayerCannotRead;
}
}  // namespace

XmpPlayer::~XmpPlayer() { Stop(); }

void XmpPlayer::Prepare() {
    if (output_) output_->Prepare();
}

void XmpPlayer::SetVolumes(const Volumes& volumes) {
    const std::lock_guard lock(mutex_);
    volumes_ = volumes;
    ApplyVolumes();
}

// The caller holds mutex_. Turns 0 to 255 into percent: 255 gives (25500 + 128) / 256 = 100 and 64
// gives 25.
void XmpPlayer::ApplyVolumes() {
    if (!context_) return;
    for (uint16_t channel = 0; channel < Channels; ++channel)
        xmp_channel_vol(context_, channel, (volumes_[channel] * FullVolumePercent + 128) / 256);
}

uint16_t XmpPlayer::Start(std::vector<uint8_t> module, uint16_t rate) {
    {
        const std::lock_guard lock(mutex_);
        xmp_context context = xmp_create_context();
        if (!context) return PlayerOutOfMemory;
        int result = xmp_load_module_from_memory(context, module.data(), static_cast<long>(module.size()));
        if (result == 0) {
            // The song loops from its first position, whatever its restart byte says.
            xmp_module_info info{};
            xmp_get_module_info(context, &info);
            info.mod->rst = 0;
            result = xmp_start_player(context, rate, 0);
            if (result != 0) xmp_release_module(context);
        }
        // A failed load leaves only the context to free; after a failed player start the module
        // has been released above.
        if (result != 0) {
            xmp_free_context(context);
            return StatusOf(result);
        }
        xmp_set_player(context, XMP_PLAYER_MIX, StereoSeparation);
        xmp_set_player(context, XMP_PLAYER_VOLUME, loudness_);
        context_ = context;
        ApplyVolumes();
    }
    // Outside the lock, as the output may ask for samples at once and Render takes the same mutex.
    if (output_) output_->Start(rate, [this](int16_t* samples, size_t frames) { Render(samples, frames); });
    return PlayerPlaying;
}

void XmpPlayer::Stop() {
    if (!IsPlaying()) return;
    // Called without the mutex: an output that waits for its thread would hang if a running Render
    // were blocked on it.
    if (output_) output_->Stop();
    const std::lock_guard lock(mutex_);
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
    context_ = nullptr;
}

bool XmpPlayer::IsPlaying() const {
    const std::lock_guard lock(mutex_);
    return context_ != nullptr;
}

void XmpPlayer::Render(int16_t* samples, size_t frames) {
    constexpr size_t BytesPerFrame = 2 * sizeof(int16_t);
    const std::lock_guard lock(mutex_);
    // A failure gives silence too, so whatever the buffer held is not played.
    if (!context_ || xmp_play_buffer(context_, samples, static_cast<int>(frames * BytesPerFrame), RenderForever) != 0)
        std::memset(samples, 0, frames * BytesPerFrame);
}

int XmpPlayer::Position() const {
    const std::lock_guard lock(mutex_);
    if (!context_) return -1;
    xmp_frame_info info{};
    xmp_get_frame_info(context_, &info);
    return info.pos;
}

}  // namespace host
