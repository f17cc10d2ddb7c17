/*
 * Plays a module held in memory through libxmp, one tick at a time, leaving the player's state and
 * mono 16-bit output to be read after each. The constructor creates the context, loads the module
 * and starts the player, in that order, and PlayTick must run before TickSamples has a tick to
 * show. A libxmp error becomes an exception.
 */
#include "libxmp_reference.h"

#include <stdexcept>
#include <string>

namespace player_test {
namespace {

// libxmp's calls answer 0 or a negative error: anything else fails the run.
void Check(int result, const char* call) {
    if (result != 0) throw std::runtime_error(std::string("libxmp: ") + call + " answered " + std::to_string(result));
}

}  // namespace

LibxmpRun::LibxmpRun(std::span<const uint8_t> file, int mixRate) : context_(xmp_create_context()) {
    if (!context_) throw std::runtime_error("libxmp: no context");
    try {
        Check(xmp_load_module_from_memory(context_, file.data(), static_cast<long>(file.size())), "load");
        try {
            Check(xmp_start_player(context_, mixRate, XMP_FORMAT_MONO), "start");
            // The mode can be set only once the player has started.
            Check(xmp_set_player(context_, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER), "ProTracker mode");
            Check(xmp_set_player(context_, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST), "nearest-neighbour mixing");
            if (xmp_get_player(context_, XMP_PLAYER_MODE) != XMP_MODE_PROTRACKER)
                throw std::runtime_error("libxmp: not in ProTracker mode");
        } catch (...) {
            xmp_end_player(context_);
            xmp_release_module(context_);
            throw;
        }
    } catch (...) {
        // No destructor runs for a constructor that throws, so the context is freed here, after
        // the inner handler has released a loaded module.
        xmp_free_context(context_);
        throw;
    }
}

LibxmpRun::~LibxmpRun() {
    xmp_end_player(context_);
    xmp_release_module(context_);
    xmp_free_context(context_);
}

void LibxmpRun::PlayTick() {
    Check(xmp_play_frame(context_), "play a tick");
    xmp_get_frame_info(context_, &info_);
}

// A view of libxmp's own buffer, not a copy: use it before the next PlayTick. The size comes in
// bytes, so 1764 bytes make 882 samples.
std::span<const int16_t> LibxmpRun::TickSamples() const {
    return {static_cast<const int16_t*>(info_.buffer), static_cast<size_t>(info_.buffer_size) / sizeof(int16_t)};
}

}  // namespace player_test
