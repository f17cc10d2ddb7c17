/*
 * Owns one libxmp context from loading to release and steps it one tick at a time, fetching the
 * frame info after each tick so that state and samples describe the same tick.
 */
#include "libxmp_reference.h"

#include <stdexcept>

namespace player_test {

LibxmpRun::LibxmpRun(std::span<const uint8_t> file, int mixRate) : context_(xmp_create_context()) {
    if (xmp_load_module_from_memory(context_, file.data(), static_cast<long>(file.size())) != 0) {
        // A constructor that throws gets no destructor call, so the context is freed here.
        xmp_free_context(context_);
        throw std::runtime_error("libxmp refused the module");
    }
    xmp_set_player(context_, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER);
    xmp_start_player(context_, mixRate, XMP_FORMAT_MONO);
    xmp_set_player(context_, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
}

LibxmpRun::~LibxmpRun() {
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
}

void LibxmpRun::PlayTick() {
    xmp_play_frame(context_);
    xmp_get_frame_info(context_, &info_);
}

// A view of libxmp's own buffer, good until the next tick.
std::span<const int16_t> LibxmpRun::TickSamples() const {
    return {static_cast<const int16_t*>(info_.buffer), static_cast<size_t>(info_.buffer_size) / sizeof(int16_t)};
}

}  // namespace player_test
