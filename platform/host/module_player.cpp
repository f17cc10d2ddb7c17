/*
 * Plays a MOD file through libxmp. Start reads the file through the DOS layer, turns away what is
 * unreadable, too large or cut short, loads the rest into a context and starts the output, which
 * pulls samples through Render. The mutex guards the context and the volumes, as the output may
 * call Render while the program calls the other methods. A null context_ means that nothing plays.
 */
#include "platform/host/module_player.h"

#include <xmp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "player/mod_format.h"

namespace host {
namespace {
using Bytes = std::vector<uint8_t>;

constexpr uint16_t ReadChunk = 0xFFFF;  // the most one DOS read gives
constexpr uint8_t FullVolumePercent = 100;
constexpr int RenderForever = 0;  // xmp_play_buffer's loop count

// Four-channel MOD signatures. libxmp plays such a module even when the
// file ends inside its sample data; this player wants it whole.
constexpr std::array<std::string_view, 4> FourChannelSignatures = {"M.K.", "M!K!", "FLT4", "4CHN"};

// MOD files keep words high byte first: the bytes 12h 34h give 1234h.
uint16_t WordAt(const Bytes& file, size_t at) { return static_cast<uint16_t>(file[at] << 8 | file[at + 1]); }

bool IsShortFourChannelMod(const Bytes& file) {
    if (file.size() < mod::HeaderBytes) return false;
    const std::string_view signature(reinterpret_cast<const char*>(&file[mod::SignatureAt]), mod::SignatureBytes);
    if (std::ranges::find(FourChannelSignatures, signature) == FourChannelSignatures.end()) return false;
    const uint8_t* order = &file[mod::OrderAt];
    // Patterns are numbered from 0, so the highest number in the order table plus one is how many
    // the file must hold. The whole table is searched, entries past the song's length included.
    const size_t patterns = *std::max_element(order, order + mod::OrderCount) + size_t{1};
    size_t expected = mod::HeaderBytes + patterns * mod::PatternBytes;
    // Lengths are stored in words, hence the factor of two: 0100h adds 512 bytes.
    for (uint16_t i = 0; i < mod::InstrumentCount; ++i)
        expected += size_t{2} * WordAt(file, mod::InstrumentsAt + i * mod::InstrumentBytes + mod::LengthAt);
    return file.size() < expected;
}

// The whole file through the DOS layer, or the status that says why not.
uint16_t ReadModule(DosFiles& files, const std::string& name, Bytes& file) {
    if (name.size() > ModulePlayer::LongestName) return ModulePlayer::Unplayable;
    uint16_t handle = 0;
    if (files.Open(name, handle) != 0) return ModulePlayer::Unplayable;
    // From here the file is open, so problems go into `status` instead of returning at once, and
    // each path reaches Close.
    uint16_t status = ModulePlayer::Playing;
    uint32_t size = 0;
    if (files.Size(handle, size) != 0) {
        status = ModulePlayer::Unplayable;
    } else if (size > ModulePlayer::ConventionalMemory) {
        status = ModulePlayer::OutOfMemory;
    } else {
        try {
            file.resize(size);
        } catch (const std::bad_alloc&) {
            status = ModulePlayer::OutOfMemory;
        }
    }
    // One read gives at most 65535 bytes, so a file of 100000 comes as 65535 and 34465. A read of
    // 0 bytes before the end counts as a failure, which also keeps the loop from running forever.
    for (uint32_t at = 0; status == ModulePlayer::Playing && at < size;) {
        uint16_t got = 0;
        const auto count = static_cast<uint16_t>(std::min<uint32_t>(size - at, ReadChunk));
        if (files.Read(handle, file.data() + at, count, got) != 0 || got == 0) status = ModulePlayer::Unplayable;
        at += got;
    }
    files.Close(handle);
    return status;
}

uint16_t StatusOf(int xmpResult) {
    if (xmpResult == 0) return ModulePlayer::Playing;
    // libxmp returns its error codes negated. The system error is taken as a lack of memory, the
    // others as a module that cannot be played.
    return xmpResult == -XMP_ERROR_SYSTEM ? ModulePlayer::OutOfMemory : ModulePlayer::Unplayable;
}
}  // namespace

ModulePlayer::~ModulePlayer() { Stop(); }

void ModulePlayer::Prepare() {
    if (output) output->Prepare();
}

void ModulePlayer::SetVolumes(const std::array<uint8_t, Channels>& volumes) {
    const std::lock_guard lock(mutex_);
    // Kept even when nothing plays, so that Start can apply them to the next module.
    volumes_ = volumes;
    ApplyVolumes();
}

void ModulePlayer::ApplyVolumes() {
    if (!context_) return;
    // Scales value/256 to libxmp's percent, rounded to the nearest: 128 gives 12928 / 256 = 50,
    // and 255 gives 100.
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
            // Only a module that did load needs releasing; the context itself is freed below for
            // both kinds of failure.
            if (result != 0) xmp_release_module(context);
        }
        if (result != 0) {
            xmp_free_context(context);
            return StatusOf(result);
        }
        xmp_set_player(context, XMP_PLAYER_MIX, StereoSeparation);
        // Must be set before ApplyVolumes, which does nothing without a context.
        context_ = context;
        ApplyVolumes();
    }
    // The lock is released by now: an output that asks for samples during its own Start would
    // otherwise block in Render on the same mutex.
    if (output) output->Start(rate, [this](int16_t* samples, size_t frames) { Render(samples, frames); });
    return Playing;
}

void ModulePlayer::Stop() {
    if (!IsPlaying()) return;
    // Done before taking the lock, because an output that waits for its last callback would never
    // return while Render waited for the mutex.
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
    // With no context or a failed render the buffer is zeroed, so the output gets silence and not
    // stale samples.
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
