// Videos decoded again through FFmpeg's libraries: the streams' codecs and
// timing, every picture as 8-bit R, G, B (through the colours the stream is
// tagged with), and the sound as 16-bit mono at a rate asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_video {

using Rgb = std::vector<uint8_t>;

struct Movie {
    std::string videoCodec, audioCodec;  // audioCodec empty: no sound track
    int frameRateNumerator = 0, frameRateDenominator = 0;  // as the container says
    int width = 0, height = 0;
    double displayAspect = 0;   // width / height as shown, the pixels' shape counted
    std::vector<double> times;  // each picture's, in seconds
    Rgb first, last;            // the first and the last picture
    std::vector<uint8_t> lastPlanes;  // the last picture's Y, Cb, Cr planes, when the stream is 4:2:0
    int sampleRate = 0;         // the track's own
    double soundStart = 0;      // the first sample's time, in seconds
    std::vector<int16_t> samples;  // at the rate asked for
    double duration = 0;           // the file's, in seconds
};

// `onPicture` sees every picture in turn; `rate`: the sound's, 0 for the
// track's own.
Movie DecodeMovie(const std::string& path, int rate = 0, const std::function<void(const Rgb&)>& onPicture = {});

// The peak signal-to-noise ratio of `a` against `b`, in dB (infinite when equal).
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// `rgb` of `width` x `height` pixels as 4:2:0 planes, BT.709 limited range,
// as swscale converts it: the Y, Cb, Cr planes one after the other.
std::vector<uint8_t> Yuv420(const Rgb& rgb, int width, int height);
// `rgb` of `width` x `height` pixels scaled nearest-neighbour to `w` x `h`.
Rgb Scaled(const Rgb& rgb, int width, int height, int w, int h);
// The correlation of two signals over the length of the shorter.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

}  // namespace testing_video
