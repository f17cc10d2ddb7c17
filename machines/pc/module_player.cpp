/*
 * Plays a module through libxmp. Start loads the file into a new context and gives the output a
 * callback to Render, which fills sample buffers until Stop frees the context. A non-null context_
 * is what counts as playing, and the mutex guards it and the volumes against a Render running at
 * the same time.
 */
#include "machines/pc/module_player.h"

#include <xmp.h>

#include <cstring>
#include <vector>

#include "machines/pc/module_file.h"

namespace host {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint8_t FullVolumePercent = 100;
constexpr int RenderForever = 0;  // xmp_play_buffer's loop count

uint16_t StatusOf(int xmpResult) {
    if (xmpResult == 0) return ModulePlayer::Playing;
    return xmpResult == -XMP_ERROR_SYSTEM ? ModulePlayer::OutOfMemory : ModulePlayer::Unplayable;
}
}  // namespace

ModulePlayer::~ModulePlayer() { Stop(); }

void ModulePlayer::Prepare() {
    if (output) output->Prepare();
}

void ModulePlayer::SetVolumes(const std::array<uint8_t, Channels>& volumes) {
    const std::lock_guard lock(mutex_);
    volumes_ = volumes;
    ApplyVolumes();
}

// Expects the caller to hold the mutex. Without a context the volumes just stay stored, and Start
// applies them once it has one.
void ModulePlayer::ApplyVolumes() {
    if (!context_) return;
    // Scales 0-255 to percent, rounding to nearest: 255 gives 25628 / 256 = 100, where plain
    // division would stop at 99.
    for (uint16_t channel = 0; channel < Channels; ++channel)
        xmp_channel_vol(context_, channel, (volumes_[channel] * FullVolumePercent + 128) / 256);
}

uint16_t ModulePlayer::Start(DosFiles& files, const std::string& name, uint16_t rate) {
    {
        const std::lock_guard lock(mutex_);
        if (context_) return AlreadyPlaying;
        Bytes file;
        if (const uint16_t status = ReadModule(files, name, file); status != Playing) return status;
        if (IsShortFourChannelMod(file)) return Unplayable;
        xmp_context context = xmp_create_context();
        if (!context) return OutOfMemory;
        int result = xmp_load_module_from_memory(context, file.data(), static_cast<long>(file.size()));
        if (result == 0) {
            // The song loops from its first position, whatever its restart byte says.
            xmp_module_info info{};
            xmp_get_module_info(context, &info);
            info.mod->rst = 0;
            result = xmp_start_player(context, rate, 0);
            // Undoes the load when only the player failed to start; the context itself is freed
            // below for either failure.
            if (result != 0) xmp_release_module(context);
        }
        if (result != 0) {
            xmp_free_context(context);
            return StatusOf(result);
        }
        xmp_set_player(context, XMP_PLAYER_MIX, StereoSeparation);
        xmp_set_player(context, XMP_PLAYER_VOLUME, volume);
        context_ = context;
        ApplyVolumes();
    }
    // Called with the lock released: Render takes it too, so an output that waits for its first
    // samples inside Start would otherwise hang.
    if (output) output->Start(rate, [this](int16_t* samples, size_t frames) { Render(samples, frames); });
    return Playing;
}

void ModulePlayer::Stop() {
    if (!IsPlaying()) return;
    // Comes before the lock for the same reason: a Render under way can still finish while the
    // output stops.
    if (output) output->Stop();
    const std::lock_guard lock(mutex_);
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
    context_ = nullptr;
}

bool ModulePlayer::IsPlaying() const {
    const std::lock_guard lock(mutex_);
    return context_ != nullptr;
}

void ModulePlayer::Render(int16_t* samples, size_t frames) {
    constexpr size_t BytesPerFrame = 2 * sizeof(int16_t);
    const std::lock_guard lock(mutex_);
    // Without a context, or when libxmp reports an error, the buffer is filled with silence rather
    // than left as it was.
    if (!context_ || xmp_play_buffer(context_, samples, static_cast<int>(frames * BytesPerFrame), RenderForever) != 0)
        std::memset(samples, 0, frames * BytesPerFrame);
}

int ModulePlayer::Position() const {
    const std::lock_guard lock(mutex_);
    if (!context_) return -1;
    xmp_frame_info info{};
    xmp_get_frame_info(context_, &info);
    return info.pos;
}

}  // namespace host
