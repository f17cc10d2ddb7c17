/*
 * Reads a movie file through FFmpeg and gathers its properties, picture times, first and last
 * pictures and sound, with helpers to convert, scale and compare the results. Packets go from the
 * container to the decoder of their stream; decoded pictures become packed RGB, and decoded sound
 * passes through a resampler to mono. At the end of the file the decoders are drained first and
 * the resampler after them, since the decoders' last frames still feed it.
 */
#include "support/movie_decoding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace testing_video {
namespace {

// Closes the container on every way out of DecodeMovie, early returns included; closing a null
// context does nothing.
struct Input {
    AVFormatContext* format = nullptr;
    ~Input() { avformat_close_input(&format); }
};

// Holds one stream's decoder. When the file has no such stream, `stream` is negative, so no
// packet's index matches it, and `codec` stays null.
struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }
    bool Open(AVFormatContext* format, AVMediaType type) {
        stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        codec = avcodec_alloc_context3(avcodec_find_decoder(parameters->codec_id));
        if (!codec || avcodec_parameters_to_context(codec, parameters) < 0) return false;
        codec->pkt_timebase = format->streams[stream]->time_base;  // so that skipped samples move the times
        return avcodec_open2(codec, nullptr, nullptr) >= 0;
    }
};

// A picture as R, G, B, through the colours its stream is tagged with.
Rgb ToRgb(const AVFrame& frame) {
    // Source and target have the same size, so only the pixel format changes.
    SwsContext* scale = sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width,
                                       frame.height, AV_PIX_FMT_RGB24, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                                       nullptr, nullptr);
    // Any tag but BT.709, a missing one included, gets swscale's default matrix, BT.601.
    const int space = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
    // The source counts as full range only when tagged so, otherwise as limited; the RGB is always
    // full range. The last three values are neutral: brightness 0, contrast and saturation 1.0 in
    // 16.16 fixed point.
    sws_setColorspaceDetails(scale, sws_getCoefficients(space), frame.color_range == AVCOL_RANGE_JPEG,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    Rgb rgb(size_t(frame.width) * frame.height * 3);
    uint8_t* out[1] = {rgb.data()};
    const int pitch[1] = {frame.width * 3};
    sws_scale(scale, frame.data, frame.linesize, 0, frame.height, out, pitch);
    sws_freeContext(scale);
    return rgb;
}

// Expects 8-bit 4:2:0. Chroma sizes round up, so a 5-pixel row has 3 chroma samples; 320 x 200
// gives 64000 + 16000 + 16000 bytes.
std::vector<uint8_t> Planes(const AVFrame& frame) {
    std::vector<uint8_t> planes;
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane ? (frame.width + 1) / 2 : frame.width, height = plane ? (frame.height + 1) / 2 : frame.height;
        for (int y = 0; y < height; ++y) {
            // Rows may be padded to `linesize`, so each is copied alone to leave the padding out.
            const uint8_t* row = frame.data[plane] + size_t(y) * frame.linesize[plane];
            planes.insert(planes.end(), row, row + width);
        }
    }
    return planes;
}
}  // namespace

std::vector<uint8_t> Yuv420(const Rgb& rgb, int width, int height) {
    SwsContext* scale = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                       SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    // Full-range RGB in, limited-range BT.709 out.
    sws_setColorspaceDetails(scale, sws_getCoefficients(SWS_CS_DEFAULT), 1, sws_getCoefficients(SWS_CS_ITU709), 0, 0,
                             1 << 16, 1 << 16);
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    const uint8_t* in[1] = {rgb.data()};
    const int pitch[1] = {width * 3};
    sws_scale(scale, in, pitch, 0, height, frame->data, frame->linesize);
    std::vector<uint8_t> planes = Planes(*frame);
    av_frame_free(&frame);
    sws_freeContext(scale);
    return planes;
}

// A file or video stream that cannot be opened fails the running test and returns what was filled
// in so far. Missing sound is no failure: the sound fields keep their defaults.
Movie DecodeMovie(const std::string& path, int rate, const std::function<void(const Rgb&)>& onPicture) {
    Movie movie;
    Input input;
    if (avformat_open_input(&input.format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(input.format, nullptr) < 0) {
        ADD_FAILURE() << "FFmpeg cannot read " << path;
        return movie;
    }
    movie.duration = double(input.format->duration) / AV_TIME_BASE;
    Decoder video, audio;
    if (!video.Open(input.format, AVMEDIA_TYPE_VIDEO)) {
        ADD_FAILURE() << path << " has no video FFmpeg decodes";
        return movie;
    }
    const AVStream* pictures = input.format->streams[video.stream];
    movie.videoCodec = avcodec_get_name(pictures->codecpar->codec_id);
    movie.frameRateNumerator = pictures->r_frame_rate.num;
    movie.frameRateDenominator = pictures->r_frame_rate.den;
    movie.width = pictures->codecpar->width;
    movie.height = pictures->codecpar->height;
    // A zero numerator means the pixel shape is unknown, and square pixels are assumed. With 5:6
    // pixels, 320 x 200 gives 320 * 5/6 / 200 = 1.33.
    const AVRational shape = av_guess_sample_aspect_ratio(input.format, const_cast<AVStream*>(pictures), nullptr);
    movie.displayAspect = double(movie.width) * (shape.num ? av_q2d(shape) : 1) / movie.height;
    SwrContext* resample = nullptr;
    if (audio.Open(input.format, AVMEDIA_TYPE_AUDIO)) {
        const AVCodecParameters* sound = input.format->streams[audio.stream]->codecpar;
        movie.audioCodec = avcodec_get_name(sound->codec_id);
        movie.sampleRate = sound->sample_rate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO, layout = sound->ch_layout;
        swr_alloc_set_opts2(&resample, &mono, AV_SAMPLE_FMT_S16, rate ? rate : sound->sample_rate,
                            &layout, AVSampleFormat(sound->format), sound->sample_rate, 0, nullptr);
        swr_init(resample);
    }
    bool soundBegun = false;
    const auto resampled = [&](const uint8_t** in, int count) {
        // This is an upper bound; `made` is the true count, negative on error, when nothing is
        // appended.
        const int room = swr_get_out_samples(resample, count);
        std::vector<int16_t> out(size_t(std::max(0, room)));
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
        const int made = swr_convert(resample, planes, room, in, count);
        movie.samples.insert(movie.samples.end(), out.begin(), out.begin() + std::max(0, made));
    };
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no frame or several, so this reads until the decoder has none ready.
    // Emptying it each time also leaves it able to accept the next packet.
    const auto take = [&](Decoder& decoder) {
        while (avcodec_receive_frame(decoder.codec, frame) >= 0) {
            const AVRational base = input.format->streams[decoder.stream]->time_base;
            const int64_t stamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : frame->best_effort_timestamp;
            // Stamps count in the stream's time base: 45000 at 1/90000 is 0.5 seconds.
            const double time = double(stamp) * av_q2d(base);
            if (decoder.stream == video.stream) {
                movie.times.push_back(time);
                movie.last = ToRgb(*frame);
                // In other pixel formats `lastPlanes` stays empty.
                if (frame->format == AV_PIX_FMT_YUV420P) movie.lastPlanes = Planes(*frame);
                if (movie.first.empty()) movie.first = movie.last;
                if (onPicture) onPicture(movie.last);
            } else {
                if (!soundBegun) movie.soundStart = time;
                soundBegun = true;
                resampled(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            }
        }
    };
    while (av_read_frame(input.format, packet) >= 0) {
        Decoder* decoder = packet->stream_index == video.stream ? &video
                           : packet->stream_index == audio.stream ? &audio
                                                                  : nullptr;
        if (decoder && avcodec_send_packet(decoder->codec, packet) >= 0) take(*decoder);
        // Packets of other streams must be released too, before the next read reuses the packet.
        av_packet_unref(packet);
    }
    // A null packet tells a decoder that the input has ended, so it gives up the frames it held
    // back, for reordering for instance. Without this the final pictures could be missing and
    // `last` would be an earlier one.
    for (Decoder* decoder : {&video, &audio})
        if (decoder->codec && avcodec_send_packet(decoder->codec, nullptr) >= 0) take(*decoder);
    if (resample) resampled(nullptr, 0);  // what the resampler holds back
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resample);
    return movie;
}

// Differing sizes or empty input give 0, the worst score. If every byte is off by one, the mean
// square is 1 and the result about 48.13 dB.
double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 0;
    double squares = 0;
    for (size_t i = 0; i < a.size(); ++i) squares += double(int(a[i]) - int(b[i])) * (int(a[i]) - int(b[i]));
    if (squares == 0) return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / (squares / double(a.size())));
}

Rgb Scaled(const Rgb& rgb, int width, int height, int w, int h) {
    Rgb scaled(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                scaled[(size_t(y) * w + x) * 3 + c] = rgb[(size_t(y * height / h) * width + x * width / w) * 3 + c];
    return scaled;
}

// Subtracting the means and dividing by both spreads makes the result independent of offset and
// loudness: 1 for the same shape, -1 for an inverted one. Both signals must vary, as a constant or
// empty one gives NaN.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0, sa = 0, sb = 0;
    for (size_t i = 0; i < n; ++i) {
        sa += a[i];
        sb += b[i];
    }
    const double ma = sa / double(n), mb = sb / double(n);
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

}  // namespace testing_video
