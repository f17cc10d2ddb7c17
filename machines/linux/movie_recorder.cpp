/*
 * Encodes frames and music into one movie through FFmpeg, away from the caller's thread. Add and
 * AddMusic put copies into a bounded queue, and the recording's thread takes them out in order and
 * hands them to the encoder. That opens the file at the first frame, when it is known whether
 * there is music, and sends packets to the muxer, whose bytes reach the output file through Write
 * and Seek. Finish joins the thread first, then drains the encoders and commits the file. The
 * first failure is kept, and input after it is ignored.
 */
#include "machines/linux/movie_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "hardware/vga_registers.h"
#include "machines/linux/output_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

namespace host {
namespace {
constexpr int InputOutputBufferBytes = 1 << 16;
// With the picture's size these give the shape of a pixel: 320 by 200 makes 4*200 : 3*320, or 5:6,
// and 1600 by 1200 makes 1:1.
constexpr int DisplayWidth = 4, DisplayHeight = 3;  // the monitor's shape
constexpr AVChannelLayout Mono = AV_CHANNEL_LAYOUT_MONO;  // as the Sound Blaster plays
constexpr int FallbackAudioFrame = 1024;  // samples an audio frame, for codecs that take any
constexpr int LargestRatio = 1000000;     // of the frame rate's numerator and denominator

std::string Describe(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(error, text, sizeof text);
    return text;
}

// The rate nearest `rate` that `codec` takes, the first at or above it if any.
int EncoderRate(const AVCodec& codec, int rate) {
    if (!codec.supported_samplerates) return rate;
    int best = 0;
    // The list ends with a zero. For a rate of 22050 and a list of 48000, 24000, 16000, best goes
    // from 0 to 48000 to 24000 and stays there; for 96000 it stays at 48000, the highest there is.
    for (const int* r = codec.supported_samplerates; *r; ++r)
        if ((*r >= rate && (best < rate || *r < best)) || (best < rate && *r > best)) best = *r;
    return best;
}

// Opens `context` with `options` (key=value:key=value); FFmpeg's error code.
int OpenCodec(AVCodecContext& context, const AVCodec& codec, const char* options) {
    AVDictionary* dictionary = nullptr;
    av_dict_parse_string(&dictionary, options, "=", ":", 0);
    const int error = avcodec_open2(&context, &codec, &dictionary);
    // avcodec_open2 leaves the options it did not use in the dictionary, so it is freed whether or
    // not the codec opened. An option the codec does not know is no error here.
    av_dict_free(&dictionary);
    return error;
}

AVPixelFormat PixelFormat(PlaneLayout layout) {
    switch (layout) {
        case PlaneLayout::Pal8: return AV_PIX_FMT_PAL8;
        case PlaneLayout::Yuv420: return AV_PIX_FMT_YUV420P;
        case PlaneLayout::Nv12: return AV_PIX_FMT_NV12;
    }
    return AV_PIX_FMT_NONE;
}

// Prefers 16-bit samples, and otherwise takes the codec's first format and leaves the change to
// the converter. The sound is mono, so planar and packed formats both fill just one plane.
AVSampleFormat SampleFormat(const AVCodec& codec) {
    if (!codec.sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16) return *f;
    return codec.sample_fmts[0];
}
}  // namespace

// The muxer, the two encoders and their frames, all on the recording's
// thread. The file's timeline begins at the recording's start: a frame at
// the slot its machine time falls in, the music by the time of its samples.
class MovieEncoder {
public:
    MovieEncoder(const std::string& path, const MovieFormat& format, const VideoSettings& settings);
    ~MovieEncoder();
    void Frame(const pc::ShownFrame& frame);
    void Music(const uint8_t* samples, size_t count, AudioFormat format, double time);
    // Writes out the rest and renames the file over its target; otherwise
    // false, with `problem` saying why.
    bool Finish(std::string& problem);

private:
    struct Track {
        AVCodecContext* codec = nullptr;
        // Owned by the muxer and freed with it; the codec context is ours to free.
        AVStream* stream = nullptr;
    };
    // The target gets its new contents only at Commit, so a recording that fails before then
    // leaves the old file alone.
    OutputFile file_;
    const MovieFormat& format_;
    int width_, height_;
    AVRational frameRate_;
    double start_;
    FrameScaler scaler_;
    // The first failure. Once it is set, Frame and Music return at once and Finish does not
    // commit.
    std::string problem_;
    AVFormatContext* muxer_ = nullptr;
    AVIOContext* io_ = nullptr;
    Track video_, audio_;
    AVFrame* picture_ = nullptr;
    AVFrame* sound_ = nullptr;
    AVFrame* converted_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwrContext* converter_ = nullptr;
    AVAudioFifo* fifo_ = nullptr;
    int64_t nextPicture_ = -1;  // the next frame's slot; -1 before the first frame
    int64_t nextSound_ = 0;     // the slot of the first sample in the FIFO
    int64_t soundToDrop_ = 0;   // samples from before the start
    AudioFormat music_;         // rate 0: no music before the first frame
    double musicTime_ = 0;      // the machine time of the first sample heard
    std::vector<uint8_t> early_;  // the music before the first frame

    bool Failed() const { return !problem_.empty(); }
    bool Fail(const std::string& what, int error = 0);
    bool Open();
    bool OpenVideo();
    bool OpenAudio();
    bool Send(Track& track, AVFrame* frame);
    bool QueueMusic(const uint8_t* samples, size_t count);
    bool EncodeMusic(bool all);
    static int Write(void* self, uint8_t* bytes, int size);
    static int64_t Seek(void* self, int64_t offset, int whence);
};

MovieEncoder::MovieEncoder(const std::string& path, const MovieFormat& format, const VideoSettings& settings)
    : file_(path),
      format_(format),
      width_(settings.width ? settings.width : format.width),
      height_(settings.height ? settings.height : format.height),
      frameRate_(av_d2q(settings.frameRate, LargestRatio)),
      start_(settings.start),
      scaler_(format.layout, width_, height_) {
    // This setting is the whole process's, not this encoder's.
    av_log_set_level(AV_LOG_QUIET);  // what goes wrong is ours to say, in one line
    if (!file_.Stream()) Fail(file_.Problem());
}

// Also runs after an Open that stopped halfway: the pointers begin as null, which FFmpeg's free
// functions accept.
MovieEncoder::~MovieEncoder() {
    av_frame_free(&picture_);
    av_frame_free(&sound_);
    av_frame_free(&converted_);
    av_packet_free(&packet_);
    swr_free(&converter_);
    if (fifo_) av_audio_fifo_free(fifo_);
    avcodec_free_context(&video_.codec);
    avcodec_free_context(&audio_.codec);
    avformat_free_context(muxer_);
    // FFmpeg may have replaced the buffer given to avio_alloc_context, so the one freed is the one
    // the context holds now. Freeing the context does not free it.
    if (io_) av_freep(&io_->buffer);
    avio_context_free(&io_);
}

bool MovieEncoder::Fail(const std::string& what, int error) {
    // Later failures are often only results of the first, so they do not replace it. Returning
    // false lets callers fail and return in one statement.
    if (!Failed()) problem_ = error ? what + ": " + Describe(error) : what;
    return false;
}

int MovieEncoder::Write(void* self, uint8_t* bytes, int size) {
    std::FILE* stream = static_cast<MovieEncoder*>(self)->file_.Stream();
    // A short fwrite need not set errno; cleared first, it cannot pass on an older error, and EIO
    // stands in when it is still 0.
    errno = 0;
    if (std::fwrite(bytes, 1, size_t(size), stream) == size_t(size)) return size;
    return AVERROR(errno ? errno : EIO);
}

int64_t MovieEncoder::Seek(void* self, int64_t offset, int whence) {
    std::FILE* stream = static_cast<MovieEncoder*>(self)->file_.Stream();
    if (whence & AVSEEK_SIZE) {  // the stream's own size: the file has no descriptor of its own to ask
        const off_t at = ::ftello(stream);
        if (at < 0 || ::fseeko(stream, 0, SEEK_END) != 0) return AVERROR(errno);
        const off_t size = ::ftello(stream);
        return ::fseeko(stream, at, SEEK_SET) == 0 ? size : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own flag, which fseeko would not understand.
    if (::fseeko(stream, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
    return ::ftello(stream);
}

// Called once, by the first frame. The tracks must all exist before the header is written, so
// music heard by now gets a track and music that begins later does not.
bool MovieEncoder::Open() {
    if (int error = avformat_alloc_output_context2(&muxer_, nullptr, format_.muxer, nullptr); error < 0)
        return Fail(format_.muxer, error);
    auto* buffer = static_cast<uint8_t*>(av_malloc(InputOutputBufferBytes));
    io_ = avio_alloc_context(buffer, InputOutputBufferBytes, 1, this, nullptr, Write, Seek);
    packet_ = av_packet_alloc();
    if (!buffer || !io_ || !packet_) return Fail("out of memory");
    muxer_->pb = io_;
    muxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Keeps the muxer from moving all timestamps when an audio encoder starts below zero; the
    // slots counted from the start would shift with them.
    muxer_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    if (!OpenVideo() || (music_.rate && !OpenAudio())) return false;
    // MP4 times its edits (the video starting a frame after the music) in
    // the movie's clock: ticks of the frame rate's own, so that they are exact.
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "movie_timescale", frameRate_.num, 0);
    const int error = avformat_write_header(muxer_, &options);
    av_dict_free(&options);
    if (error < 0) return Fail("the file's header", error);
    // From here on Music queues its samples directly instead of adding them to early_.
    nextPicture_ = 0;
    if (audio_.codec) {
        // Places the music on the file's timeline in samples of the encoder's rate: begun 0.5 s
        // after the start at 48000, its first sample has slot 24000.
        const int64_t first = std::llround((musicTime_ - start_) * audio_.codec->sample_rate);
        nextSound_ = std::max<int64_t>(0, first);
        soundToDrop_ = std::max<int64_t>(0, -first);
        QueueMusic(early_.data(), early_.size() / music_.SampleBytes());
    }
    early_ = {};
    return !Failed();
}

bool MovieEncoder::OpenVideo() {
    const AVCodec* codec = avcodec_find_encoder_by_name(format_.videoCodec);
    if (!codec) return Fail(std::string("FFmpeg has no encoder ") + format_.videoCodec);
    AVCodecContext* c = video_.codec = avcodec_alloc_context3(codec);
    if (!c) return Fail("out of memory");
    c->width = width_;
    c->height = height_;
    // One tick is one frame, so a picture's pts is simply its slot number.
    c->time_base = av_inv_q(frameRate_);
    c->framerate = frameRate_;
    // Square blocks on a 4:3 screen, whatever the picture's shape.
    av_reduce(&c->sample_aspect_ratio.num, &c->sample_aspect_ratio.den, int64_t{DisplayWidth} * height_,
              int64_t{DisplayHeight} * width_, LargestRatio);
    c->thread_count = 0;  // as many as the encoder finds useful
    // The palette layout keeps the machine's own colours, so it is tagged as full-range RGB; the
    // other layouts are tagged as BT.709 video in limited range.
    const bool lossless = format_.layout == PlaneLayout::Pal8;
    c->pix_fmt = PixelFormat(format_.layout);
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = lossless ? AVCOL_TRC_IEC61966_2_1 : AVCOL_TRC_BT709;
    c->colorspace = lossless ? AVCOL_SPC_RGB : AVCOL_SPC_BT709;
    c->color_range = lossless ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    // Some containers keep the codec's headers once for the whole file, not in the packets. The
    // encoder must know this before it is opened.
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int error = OpenCodec(*c, *codec, format_.videoOptions); error < 0)
        return Fail(format_.videoCodec, error);
    video_.stream = avformat_new_stream(muxer_, nullptr);
    picture_ = av_frame_alloc();
    if (!video_.stream || !picture_) return Fail("out of memory");
    // Copied only after the codec is open, since opening fills in the headers that the muxer
    // needs.
    avcodec_parameters_from_context(video_.stream->codecpar, c);
    // Only a wish: writing the header may choose another time base, which is why Send rescales
    // each packet.
    video_.stream->time_base = c->time_base;
    video_.stream->avg_frame_rate = video_.stream->r_frame_rate = frameRate_;
    video_.stream->sample_aspect_ratio = c->sample_aspect_ratio;
    picture_->format = c->pix_fmt;
    picture_->width = width_;
    picture_->height = height_;
    if (int e = av_frame_get_buffer(picture_, 0); e < 0) return Fail("the picture", e);
    return true;
}

bool MovieEncoder::OpenAudio() {
    const AVCodec* codec = avcodec_find_encoder_by_name(format_.audioCodec);
    if (!codec) return Fail(std::string("FFmpeg has no encoder ") + format_.audioCodec);
    AVCodecContext* c = audio_.codec = avcodec_alloc_context3(codec);
    if (!c) return Fail("out of memory");
    c->sample_fmt = SampleFormat(*codec);
    c->sample_rate = EncoderRate(*codec, int(music_.rate));
    c->time_base = {1, c->sample_rate};
    c->bit_rate = format_.audioBitRate;
    av_channel_layout_copy(&c->ch_layout, &Mono);
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int error = OpenCodec(*c, *codec, format_.audioOptions); error < 0) return Fail(format_.audioCodec, error);
    audio_.stream = avformat_new_stream(muxer_, nullptr);
    if (!audio_.stream) return Fail("out of memory");
    avcodec_parameters_from_context(audio_.stream->codecpar, c);
    audio_.stream->time_base = c->time_base;
    AVChannelLayout input = Mono;
    if (int e = swr_alloc_set_opts2(&converter_, &c->ch_layout, c->sample_fmt, c->sample_rate, &input,
                                    music_.encoding == AudioFormat::Unsigned8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16,
                                    int(music_.rate), 0, nullptr);
        e < 0 || (e = swr_init(converter_)) < 0)
        return Fail("the music's conversion", e);
    // Codecs that take any number of samples leave this at 0, and EncodeMusic needs a size above 0
    // to cut the FIFO by.
    if (c->frame_size == 0) c->frame_size = FallbackAudioFrame;
    // The size is only a beginning; the FIFO grows when more is written to it.
    fifo_ = av_audio_fifo_alloc(c->sample_fmt, 1, c->frame_size);
    sound_ = av_frame_alloc();
    converted_ = av_frame_alloc();
    if (!fifo_ || !sound_ || !converted_) return Fail("out of memory");
    return true;
}

// Gives the encoder one frame and writes every packet that is ready, which may be none or several.
// A null frame tells the encoder that no more will come, and the loop then runs until it has given
// up everything it held back.
bool MovieEncoder::Send(Track& track, AVFrame* frame) {
    if (int error = avcodec_send_frame(track.codec, frame); error < 0) return Fail(track.codec->codec->name, error);
    for (;;) {
        const int error = avcodec_receive_packet(track.codec, packet_);
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error < 0) return Fail(track.codec->codec->name, error);
        av_packet_rescale_ts(packet_, track.codec->time_base, track.stream->time_base);
        packet_->stream_index = track.stream->index;
        // Takes over the packet's data and leaves packet_ blank for the next round. It may hold
        // packets back to put both tracks in order of time.
        if (int e = av_interleaved_write_frame(muxer_, packet_); e < 0) return Fail("writing", e);
    }
}

void MovieEncoder::Frame(const pc::ShownFrame& frame) {
    if (Failed()) return;
    const bool first = nextPicture_ < 0;
    if (first && !Open()) return;
    // At 70 frames a second, a frame 0.1 s after the start has slot 7. If nextPicture_ is 5, the
    // old picture goes out again as 5 and 6, the new one as 7, and nextPicture_ becomes 8.
    const int64_t slot = std::llround((frame.time - start_) * av_q2d(frameRate_));
    // Frames the machine had no time to show: the one before stayed on the screen.
    for (; !first && nextPicture_ < slot; ++nextPicture_) {
        picture_->pts = nextPicture_;
        if (!Send(video_, picture_)) return;
    }
    // The encoder may still hold the buffer of the picture sent last; drawing into it would change
    // a frame not yet encoded, so a shared buffer is copied first.
    if (int error = av_frame_make_writable(picture_); error < 0) {
        Fail("the picture", error);
        return;
    }
    scaler_.Draw(frame, {{picture_->data[0], picture_->data[1], picture_->data[2]},
                         {picture_->linesize[0], picture_->linesize[1], picture_->linesize[2]}},
                 first);
    // Two frames may round to the same slot. The later one then takes the next free slot, as an
    // encoder needs pts that rise.
    picture_->pts = std::max(slot, nextPicture_);
    nextPicture_ = picture_->pts + 1;
    Send(video_, picture_);
}

void MovieEncoder::Music(const uint8_t* samples, size_t count, AudioFormat format, double time) {
    if (Failed()) return;
    // Until the first frame there is no encoder to take the music. The first piece sets the format
    // and the time, and pieces of another format are left out.
    if (nextPicture_ < 0) {
        if (!music_.rate) {
            music_ = format;
            musicTime_ = time;
        }
        if (format == music_) early_.insert(early_.end(), samples, samples + count * format.SampleBytes());
        return;
    }
    // Music that began after the first frame has no track to go into.
    if (audio_.codec && format == music_ && QueueMusic(samples, count)) EncodeMusic(false);
}

// Converts samples to the encoder's rate and format and adds them to the FIFO. Finish calls it
// with null and 0 to get out what the converter still holds.
bool MovieEncoder::QueueMusic(const uint8_t* samples, size_t count) {
    const auto dropped = static_cast<size_t>(std::min<int64_t>(soundToDrop_, int64_t(count)));
    soundToDrop_ -= int64_t(dropped);
    if (samples) samples += dropped * music_.SampleBytes();
    count -= dropped;
    const int input = int(count);
    // An upper bound, not the exact number, so the frame is made this large and only the samples
    // really made go into the FIFO.
    const int room = swr_get_out_samples(converter_, input);
    // A frame of no samples cannot be given a buffer, and there is nothing to add.
    if (room <= 0) return true;
    av_frame_unref(converted_);
    converted_->format = audio_.codec->sample_fmt;
    converted_->nb_samples = room;
    av_channel_layout_copy(&converted_->ch_layout, &Mono);
    if (int error = av_frame_get_buffer(converted_, 0); error < 0) return Fail("the music", error);
    // Null input makes the converter give out the samples it kept back for resampling.
    const int made = swr_convert(converter_, converted_->data, room, input ? &samples : nullptr, input);
    if (made < 0) return Fail("the music's conversion", made);
    if (av_audio_fifo_write(fifo_, reinterpret_cast<void**>(converted_->data), made) < made)
        return Fail("out of memory");
    return true;
}

// Cuts the FIFO into frames of the codec's size. With 2500 samples and a size of 1024, two frames
// go out and 452 samples wait for more music; `all` sends them as a short last frame.
bool MovieEncoder::EncodeMusic(bool all) {
    const int size = audio_.codec->frame_size;
    while (av_audio_fifo_size(fifo_) >= size || (all && av_audio_fifo_size(fifo_) > 0)) {
        // Each frame gets a new buffer, as the encoder may still hold the one before.
        av_frame_unref(sound_);
        sound_->nb_samples = std::min(size, av_audio_fifo_size(fifo_));
        sound_->format = audio_.codec->sample_fmt;
        sound_->sample_rate = audio_.codec->sample_rate;
        av_channel_layout_copy(&sound_->ch_layout, &Mono);
        if (int error = av_frame_get_buffer(sound_, 0); error < 0) return Fail("the music", error);
        av_audio_fifo_read(fifo_, reinterpret_cast<void**>(sound_->data), sound_->nb_samples);
        // The time base is one sample, so the pts is the count of samples before this frame.
        sound_->pts = nextSound_;
        nextSound_ += sound_->nb_samples;
        if (!Send(audio_, sound_)) return false;
    }
    return true;
}

bool MovieEncoder::Finish(std::string& problem) {
    // Also reached when Open failed, but then Fail keeps the earlier reason.
    if (nextPicture_ < 0) Fail("no frame was shown in mode 13h");
    // The order matters: the converter's rest goes to the FIFO, the FIFO's rest to the encoder,
    // and only then is the encoder told to end. Both encoders must be empty before the trailer is
    // written.
    if (!Failed() && audio_.codec && QueueMusic(nullptr, 0) && EncodeMusic(true)) Send(audio_, nullptr);
    if (!Failed() && Send(video_, nullptr))
        if (int error = av_write_trailer(muxer_); error < 0) Fail("the file's end", error);
    if (!Failed()) {
        // Bytes may still be in FFmpeg's buffer, and a failed write may show only in io_->error,
        // so both are dealt with before the commit.
        avio_flush(io_);
        if (io_->error < 0) Fail("writing", io_->error);
    }
    if (!Failed() && !file_.Commit()) Fail(file_.Problem());
    problem = problem_;
    return !Failed();
}

// The thread starts here and uses the mutex, the queue and the encoder at once. Members are made
// in the order of their declaration, so thread_ must stay the last.
MovieRecorder::MovieRecorder(const std::string& path, const MovieFormat& format, const VideoSettings& settings)
    : encoder_(std::make_unique<MovieEncoder>(path, format, settings)), thread_([this] { Encode(); }) {}

// Without a Finish, the thread still encodes what is queued before it ends, but the file is never
// committed. After a Finish the thread is already joined.
MovieRecorder::~MovieRecorder() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MovieRecorder::Put(Item item) {
    std::unique_lock lock(mutex_);
    // A full queue holds the caller up until the thread has taken an item, which bounds the memory
    // used when encoding is slower than the machine.
    changed_.wait(lock, [&] { return waiting_.size() < MostWaiting; });
    waiting_.push_back(std::move(item));
    lock.unlock();
    changed_.notify_all();
}

void MovieRecorder::Add(const pc::ShownFrame& frame) { Put(frame); }

void MovieRecorder::AddMusic(const uint8_t* samples, size_t count, AudioFormat format, double time) {
    // The samples are copied, since they are encoded after this call has returned.
    Put(Music{{samples, samples + count * format.SampleBytes()}, format, time});
}

void MovieRecorder::Encode() {
    for (;;) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !waiting_.empty() || ending_; });
        // Reached with an empty queue only when ending, so everything queued before the end is
        // encoded.
        if (waiting_.empty()) return;
        Item item = std::move(waiting_.front());
        waiting_.pop_front();
        // Encoding runs without the lock, so that Put can add items meanwhile.
        lock.unlock();
        changed_.notify_all();
        if (const auto* frame = std::get_if<pc::ShownFrame>(&item))
            encoder_->Frame(*frame);
        else if (const auto* music = std::get_if<Music>(&item))
            encoder_->Music(music->samples.data(), music->samples.size() / music->format.SampleBytes(), music->format,
                            music->time);
    }
}

bool MovieRecorder::Finish(double) {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    // After the join no other thread uses the encoder, so it can be finished from here. Call this
    // once: a second join would throw.
    thread_.join();
    return encoder_->Finish(problem_);
}

}  // namespace host

// C linkage keeps the name as dlsym looks it up, and default visibility exports it from the
// module.
extern "C" __attribute__((visibility("default"))) host::VideoRecorder* dorvane_start_movie(
    const char* path, const host::VideoSettings& settings) {
    const host::MovieFormat* format = host::FindMovieFormat(path);
    return format ? new host::MovieRecorder(path, *format, settings) : nullptr;
}
// dlsym gives back a bare pointer without a type, so this is where a change to the signature is
// caught.
static_assert(std::is_same_v<decltype(&dorvane_start_movie), host::StartMovie>);
