// libxmp, the reference player, in ProTracker mode with nearest-neighbour
// mixing in mono, one tick (libxmp's frame) at a time.
#pragma once

#include <xmp.h>

#include <cstdint>
#include <span>
#include <vector>

namespace player_test {

class LibxmpRun {
public:
    LibxmpRun(std::span<const uint8_t> file, int mixRate);
    ~LibxmpRun();
    LibxmpRun(const LibxmpRun&) = delete;
    LibxmpRun& operator=(const LibxmpRun&) = delete;

    // Plays one tick; its state and its samples (16-bit signed) are then
    // in info().
    void PlayTick();
    const xmp_frame_info& info() const { return info_; }
    std::span<const int16_t> TickSamples() const;

private:
    xmp_context context_;
    xmp_frame_info info_{};
};

}  // namespace player_test
