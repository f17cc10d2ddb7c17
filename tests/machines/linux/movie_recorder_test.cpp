// Videos with the music, decoded again through FFmpeg's libraries: one
// picture a frame shown at the VGA's rate, the last one the screenshot's
// frame (exactly, in the lossless file), the sound the WAV's samples from
// the same run (exactly, in the lossless file), in step with the pictures.
#include "support/png_image.h"
#include "machines/linux/movie_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machines/linux/host_program.h"
#include "machines/linux/screenshot.h"
#include "machines/pc/vga.h"
#include "support/host_machine.h"
#include "support/movie_decoding.h"

namespace {

using testing_video::Movie;
using testing_video::Rgb;

struct Format {
    const char* extension;
    const char* videoCodec;
    const char* audioCodec;
    int width, height;
    bool lossless;
    double timeStep;  // the container's clock: the most a time may be off
    size_t soundPadding;  // samples a lossy codec may add at the end, at most
};
constexpr uint16_t MusicRate = 12000;
constexpr double Millisecond = 0.001;
constexpr Format Formats[] = {
    {".mkv", "zmbv", "flac", 320, 200, true, Millisecond, 0},
    {".mp4", "h264", "aac", 1600, 1200, false, 1.0 / MusicRate, 1024},
    // Opus's first samples, which the decoder skips, put the first time in
    // WebM's milliseconds twice.
    {".webm", "vp9", "opus", 1600, 1200, false, 2 * Millisecond, 240},
};
// dB, of a lossy file's picture in its own 4:2:0 planes against the
// screenshot's (half the chroma samples is the format's own loss, at the
// edges of blocks five pixels wide).
constexpr double LeastPsnr = 45;
constexpr double LeastCorrelation = 0.99;  // of a lossy file's sound with the WAV
constexpr int KeyAfter = 100;
constexpr size_t FramesShown = 104;  // the key after frame 100, seen at the end of the character

// A mono WAV's samples, 8-bit ones widened to 16 bits.
std::vector<int16_t> WavSamples(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    constexpr size_t Header = 44, Channels = 22, Bits = 34;
    EXPECT_EQ(bytes.at(Channels), 1) << "a mono WAV";
    std::vector<int16_t> samples;
    if (bytes.at(Bits) == 8)
        for (size_t i = Header; i < bytes.size(); ++i) samples.push_back(int16_t((bytes[i] - 128) * 256));
    else
        for (size_t i = Header; i + 1 < bytes.size(); i += 2) samples.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
    return samples;
}

class MovieRun : public HostMachine {
protected:
    MovieRun() {
        std::filesystem::copy_file(DOS_PROGRAM, folder / "dorvane.exe");
        std::filesystem::copy_file(TOLVU_MODULE, folder / "tolvu.mod");
    }
    std::string In(const std::string& name) const { return (folder / name).string(); }
    // The headless intro, with a screenshot and the WAV beside the video.
    int Run(const std::string& video, std::vector<std::string> more = {}) {
        std::vector<std::string> arguments = {"--headless",   "--key-after-frames", std::to_string(KeyAfter),
                                              "--screenshot", In("shot.png"),       "--record-audio",
                                              In("music.wav"), "--record-video",    video,
                                              "--drive",      folder.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        std::vector<const char*> pointers;
        for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
        return host::RunHostProgram(pointers);
    }
};

TEST_F(MovieRun, HoldsEveryFrameShownAtTheVgasRateWithTheMusicInStep) {
    for (const Format& format : Formats) {
        SCOPED_TRACE(format.extension);
        const std::string video = In(std::string("run") + format.extension);
        ASSERT_EQ(Run(video), 0);
        const Movie movie = testing_video::DecodeMovie(video, MusicRate);
        EXPECT_EQ(movie.videoCodec, format.videoCodec);
        EXPECT_EQ(movie.audioCodec, format.audioCodec);
        EXPECT_EQ(movie.width, format.width);
        EXPECT_EQ(movie.height, format.height);
        EXPECT_NEAR(movie.displayAspect, 4.0 / 3, 1e-9);
        // Matroska counts a frame's length in whole nanoseconds.
        EXPECT_NEAR(double(movie.frameRateNumerator) / movie.frameRateDenominator, pc::Vga::RefreshRate, 1e-5);
        ASSERT_EQ(movie.times.size(), FramesShown);
        // Each picture at its frame's machine time, the music from time 0,
        // when it started: in step to the container's clock.
        for (size_t i = 0; i < movie.times.size(); ++i)
            ASSERT_NEAR(movie.times[i], pc::Vga::RetraceBegins(i), format.timeStep) << "picture " << i;
        EXPECT_NEAR(movie.soundStart, 0, format.timeStep);
        EXPECT_NEAR(movie.duration, double(FramesShown + 1) / pc::Vga::RefreshRate, 2 * format.timeStep);

        const support::RgbImage shot = support::ReadPng(In("shot.png"));
        const Rgb expected = testing_video::Scaled(shot.rgb, shot.width, shot.height, format.width, format.height);
        const std::vector<int16_t> wav = WavSamples(In("music.wav"));
        ASSERT_GT(wav.size(), size_t{MusicRate});
        if (format.lossless) {
            EXPECT_TRUE(movie.last == expected) << "the last picture is the screenshot";
            EXPECT_TRUE(movie.samples == wav) << movie.samples.size() << " samples, the WAV " << wav.size();
        } else {
            EXPECT_GE(testing_video::Psnr(movie.lastPlanes, testing_video::Yuv420(expected, format.width, format.height)),
                      LeastPsnr);
            EXPECT_GE(testing_video::Correlation(movie.samples, wav), LeastCorrelation);
            EXPECT_GE(movie.samples.size(), wav.size());
            EXPECT_LE(movie.samples.size(), wav.size() + 2 * format.soundPadding);
        }
    }
}

TEST_F(MovieRun, WithoutASoundCardHasNoSoundTrack) {
    for (const Format& format : Formats) {
        SCOPED_TRACE(format.extension);
        const std::string video = In(std::string("silent") + format.extension);
        ASSERT_EQ(Run(video, {"--no-sound-card"}), 0);
        const Movie movie = testing_video::DecodeMovie(video);
        EXPECT_EQ(movie.videoCodec, format.videoCodec);
        EXPECT_EQ(movie.audioCodec, "");
        EXPECT_EQ(movie.times.size(), FramesShown);
    }
}

// Each pixel a block of 2 by 2, the picture shown at 4:3.
TEST_F(MovieRun, OfASizeAskedForScalesEachPixelToAWholeBlock) {
    const std::string video = In("large.mkv");
    ASSERT_EQ(Run(video, {"--video-size", "640x400"}), 0);
    const Movie movie = testing_video::DecodeMovie(video);
    const support::RgbImage shot = support::ReadPng(In("shot.png"));
    EXPECT_EQ(movie.width, 640);
    EXPECT_EQ(movie.height, 400);
    EXPECT_NEAR(movie.displayAspect, 4.0 / 3, 1e-9);
    EXPECT_TRUE(movie.last == testing_video::Scaled(shot.rgb, shot.width, shot.height, 640, 400));
}

// Straight into the recorder: frames the machine had no time to show leave
// the one before on the screen; music placed by its time.
class Recorder : public HostMachine {
protected:
    pc::ShownFrame frame;
    std::array<uint8_t, pc::Memory::VideoSize> video{};
    std::array<pc::ShownFrame::Colour, vga::DacRegisters> colours{};
    void Show(host::VideoRecorder& recorder, uint8_t colour, double time) {
        video.fill(colour);
        frame.Take(video.data(), colours, true, time);
        recorder.Add(frame);
    }
};

TEST_F(Recorder, RepeatsTheFrameBeforeOverFramesNotShownAndPlacesTheMusicByItsTime) {
    for (uint8_t i = 0; i < 4; ++i) colours[i] = {uint8_t(i * 20), uint8_t(63 - i * 20), 7};
    const std::string path = (folder / "gaps.mkv").string();
    const double period = pc::Vga::FramePeriod;
    const double start = 10;  // the machine time the recording starts at
    auto recorder = host::StartVideoRecording(path, {0, 0, pc::Vga::RefreshRate, start});
    ASSERT_TRUE(recorder);
    const host::AudioFormat format{host::AudioFormat::Signed16, MusicRate};
    std::vector<int16_t> music(3000);
    for (size_t i = 0; i < music.size(); ++i) music[i] = int16_t(i * 37 % 20000 - 10000);
    const auto bytes = [&](size_t first) { return reinterpret_cast<const uint8_t*>(music.data() + first); };
    const double musicStart = start + 0.25;
    recorder->AddMusic(nullptr, 0, format, musicStart);
    recorder->AddMusic(bytes(0), 1000, format, musicStart);
    Show(*recorder, 1, start + period * 0.98);  // slot 1
    Show(*recorder, 2, start + period * 2);
    Show(*recorder, 3, start + period * 5);  // slots 3 and 4 not shown
    recorder->AddMusic(bytes(1000), 2000, format, musicStart + 1000.0 / MusicRate);
    Show(*recorder, 1, start + period * 6);
    ASSERT_TRUE(recorder->Finish(period)) << recorder->Problem();

    std::vector<Rgb> pictures;
    const Movie movie = testing_video::DecodeMovie(path, 0, [&](const Rgb& rgb) { pictures.push_back(rgb); });
    ASSERT_EQ(pictures.size(), 6u);
    const auto colour = [&](size_t picture) { return Rgb(pictures[picture].begin(), pictures[picture].begin() + 3); };
    const auto rgb = [&](uint8_t index) {
        return Rgb{vga::WidenLevel(colours[index][0]), vga::WidenLevel(colours[index][1]), vga::WidenLevel(colours[index][2])};
    };
    const uint8_t shown[] = {1, 2, 2, 2, 3, 1};
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(colour(i), rgb(shown[i])) << "picture " << i;
        EXPECT_NEAR(movie.times[i], double(i + 1) * period, Millisecond) << "picture " << i;
    }
    EXPECT_NEAR(movie.soundStart, 0.25, Millisecond);
    EXPECT_TRUE(movie.samples == music);
}

}  // namespace
