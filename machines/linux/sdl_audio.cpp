/*
 * Plays music by letting SDL's audio thread pull samples from a render callback. Prepare opens the
 * audio subsystem once, Start opens a device on it and Stop closes the device. Fill runs on SDL's
 * thread and hands each rendered block to the tap too, if one is set, so what it reads changes
 * only while no device runs or under the device lock.
 */
#include "machines/linux/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <string_view>

#include "machines/linux/standard_output.h"

namespace host {
namespace {
// Start rounds this down to a power of two: 12000 Hz gives 516, so 512; 44100 Hz gives 1896, so
// 1024.
constexpr double BlockSeconds = 0.043;  // 512 samples at 12000 Hz
constexpr uint8_t Mono = 1;

// SDL's audio drivers that play to nobody.
constexpr std::array<std::string_view, 2> SilentDrivers = {"dummy", "disk"};

}  // namespace

SdlAudio::~SdlAudio() {
    Stop();
    if (prepared_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Prepare() {
    // A failure is remembered in problem_ and not tried again.
    if (prepared_ || !problem_.empty()) return;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl-C stays ours
    if (WithoutStandardError([] { return SDL_InitSubSystem(SDL_INIT_AUDIO); }) != 0) {
        problem_ = SDL_GetError();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || !PlaysToSomebody(driver)) {
        problem_ = std::string("SDL's audio driver '") + (driver ? driver : "") + "' plays to nobody";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    prepared_ = true;
}

bool SdlAudio::PlaysToSomebody(std::string_view driver) const {
    return std::ranges::find(SilentDrivers, driver) == SilentDrivers.end();
}

uint32_t SdlAudio::NativeRate() {
    Prepare();
    SDL_AudioSpec device{};
    if (!prepared_ || SDL_GetDefaultAudioInfo(nullptr, &device, 0) != 0 || device.freq <= 0) return UsualRate;
    return static_cast<uint32_t>(device.freq);
}

void SdlAudio::Start(AudioFormat format, Render render) {
    Prepare();
    // With a device open Fill may be reading the fields set below, so a second Start changes
    // nothing.
    if (!prepared_ || device_) return;
    render_ = std::move(render);
    sampleBytes_ = format.SampleBytes();
    format_ = format;
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(format.rate);
    wanted.format = format.encoding == AudioFormat::Unsigned8 ? AUDIO_U8 : AUDIO_S16SYS;
    wanted.channels = Mono;
    // A power of two near BlockSeconds.
    wanted.samples = static_cast<uint16_t>(std::bit_floor(static_cast<uint32_t>(format.rate * BlockSeconds)));
    wanted.callback = Fill;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts to what the device takes.
    device_ = WithoutStandardError([&] { return SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0); });
    if (device_ == 0) {
        problem_ = SDL_GetError();
        render_ = nullptr;
        // SDL's threads that watch for devices stop with it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        prepared_ = false;
        return;
    }
    // SDL opens a device paused; Fill is first called after this, with its fields set.
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::Stop() {
    if (!device_) return;
    // Must come before render_ is cleared, which Fill calls.
    SDL_CloseAudioDevice(device_);  // returns once Fill has finished
    device_ = 0;
    render_ = nullptr;
}

void SdlAudio::SetTap(ClockedAudio::Sink tap, double now) {
    if (device_) SDL_LockAudioDevice(device_);  // Fill waits
    tap_ = std::move(tap);
    tapStart_ = now;
    tapped_ = 0;
    // No samples yet: this tells the tap the format and start time.
    if (tap_ && device_) tap_(nullptr, 0, format_, now);
    if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Fill(void* self, uint8_t* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const size_t count = static_cast<size_t>(bytes) / audio.sampleBytes_;
    audio.render_(stream, count);
    if (!audio.tap_) return;
    // Time is counted in samples, not read from a clock: after 12000 samples at 12000 Hz the next
    // block is stamped tapStart_ + 1 s.
    audio.tap_(stream, count, audio.format_, audio.tapStart_ + double(audio.tapped_) / audio.format_.rate);
    audio.tapped_ += count;
}

}  // namespace host
