// Animated GIF and WebP files decoded again (giflib, libwebp): the canvas
// after each picture, as 8-bit R, G, B, and when each picture ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_video {

struct Decoded {
    std::vector<std::vector<uint8_t>> pictures;  // the canvas after each picture
    std::vector<int> endTimes;                   // when each ends, in the format's units from the start
};

Decoded DecodeGif(const std::string& path);
Decoded DecodeWebp(const std::string& path);

}  // namespace testing_video
