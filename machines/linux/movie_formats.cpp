#include "machines/linux/movie_formats.h"

#include <algorithm>
#include <iterator>

#include "machines/linux/file_extension.h"

namespace host {
namespace {
// MP4 and WebM at 1600x1200: 5 by 6 pixels a block, the smallest 4:3 picture
// of whole blocks with square pixels that players show as it is; Matroska
// keeps the frame's own 320x200, its 4:3 flagged. Matroska's ZMBV holds the
// colour numbers and the colours, each frame as its blocks' difference from
// the one before, deflated (the least motion search, a key frame a second);
// MP4's H.264 takes Cb and Cr side by side, as x264 keeps them.
constexpr MovieFormat Formats[] = {
    {".mkv", "matroska", "zmbv", "g=70:me_range=1:compression_level=3", PlaneLayout::Pal8, 320, 200, "flac", 0, ""},
    {".mp4", "mp4", "libx264", "preset=ultrafast:qp=20", PlaneLayout::Nv12, 1600, 1200, "aac", 128000,
     "aac_coder=fast"},
    {".webm", "webm", "libvpx-vp9", "deadline=realtime:cpu-used=8:row-mt=1:crf=24:b=0:tile-columns=2",
     PlaneLayout::Yuv420, 1600, 1200, "libopus", 128000, ""},
};
}  // namespace

std::span<const MovieFormat> MovieFormats() { return Formats; }

const MovieFormat* FindMovieFormat(const std::string& path) {
    const std::string extension = LowerExtension(path);
    const auto found = std::ranges::find(Formats, extension, &MovieFormat::extension);
    return found == std::end(Formats) ? nullptr : &*found;
}

}  // namespace host
