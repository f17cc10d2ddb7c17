// The videos with the music and how each is made: Matroska lossless (ZMBV
// and FLAC), MP4 (H.264 and AAC), WebM (VP9 and Opus).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "machines/linux/frame_scaler.h"

namespace host {

struct MovieFormat {
    const char* extension;  // lower case, with the dot
    const char* muxer;
    const char* videoCodec;
    const char* videoOptions;  // for av_dict_parse_string: key=value:key=value
    PlaneLayout layout;
    int width, height;  // the picture's size unless the user asks for another
    const char* audioCodec;
    int64_t audioBitRate;  // 0 for a lossless codec
    const char* audioOptions;
};

std::span<const MovieFormat> MovieFormats();
// By its extension (any case); null for others.
const MovieFormat* FindMovieFormat(const std::string& path);

}  // namespace host
