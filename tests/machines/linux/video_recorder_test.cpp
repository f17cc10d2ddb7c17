// Recordings of the frames shown, decoded again with giflib and libwebp:
// every picture is a frame that was shown, in order, the last one is the
// last frame shown, and the lengths add up to the time the frames were shown.
#include "support/png_image.h"
#include "machines/linux/video_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/animation_decoding.h"
#include "support/host_machine.h"
#include "machines/linux/host_program.h"
#include "machines/linux/screenshot.h"
#include "intro/screen.h"

namespace {

using Rgb = std::vector<uint8_t>;
using testing_video::Decoded;
using testing_video::DecodeGif;
using testing_video::DecodeWebp;

struct Format {
    const char* extension;
    Decoded (*decode)(const std::string&);
    double unitsPerSecond;
};
constexpr Format Formats[] = {{".gif", DecodeGif, 100}, {".webp", DecodeWebp, 1000}};

class Recording : public HostMachine {
protected:
    // Shows frames on the VGA, each changed by `change` before its retrace,
    // and records them.
    void Show(int frames, const std::function<void(int)>& change) {
        for (int i = 0; i < frames; ++i) {
            change(i);
            while (machine.bus.In(vga::InputStatusPort) & vga::RetraceBit) {
            }
            while (!(machine.bus.In(vga::InputStatusPort) & vga::RetraceBit)) {
            }
        }
    }
    void Put(int x, int y, uint8_t colour) { machine.memory.Video()[y * ScreenWidth + x] = colour; }

    void Check(const Format& format, const std::function<void()>& show) {
        SCOPED_TRACE(format.extension);
        const std::string path = (folder / (std::string("video") + format.extension)).string();
        auto recorder = host::StartVideoRecording(path);
        ASSERT_TRUE(recorder);
        std::vector<Rgb> shown;
        std::vector<double> times;
        frontEnd.onFrame = [&](const pc::ShownFrame& frame, uint64_t) {
            recorder->Add(frame);
            shown.push_back(frame.Rgb());
            times.push_back(frame.time);
        };
        show();
        const double period = machine.vga.FramePeriodNow();
        ASSERT_TRUE(recorder->Finish(period));
        const Decoded decoded = format.decode(path);
        ASSERT_FALSE(decoded.pictures.empty());
        size_t next = 0;  // pictures come in the order the frames were shown
        for (size_t i = 0; i < decoded.pictures.size(); ++i) {
            while (next < shown.size() && shown[next] != decoded.pictures[i]) ++next;
            ASSERT_LT(next, shown.size()) << "picture " << i << " is no frame shown, or out of order";
        }
        EXPECT_EQ(decoded.pictures.back(), shown.back()) << "the last picture is the last frame";
        const double length = times.back() + period - times.front();
        EXPECT_NEAR(decoded.endTimes.back(), length * format.unitsPerSecond, 1) << "the lengths add up";
    }
};

TEST_F(Recording, HoldsTheFramesShownWithTheirTiming) {
    for (const Format& format : Formats)
        Check(format, [&] {
            machine.vga.SetMode(GraphicsMode);
            for (uint8_t i = 0; i < 32; ++i) machine.vga.SetDac(i, {uint8_t(i * 2), uint8_t(63 - i), uint8_t(i)});
            Show(40, [&](int i) {
                if (i % 5 == 3) return;  // now and then a frame like the one before
                Put(i * 7 % ScreenWidth, 20 + i, uint8_t(i % 32));
                Put((i * 13 + 100) % ScreenWidth, 20 + i, uint8_t((i + 5) % 32));
                if (i == 20) machine.vga.SetDac(3, {63, 63, 0});  // new colours: all of it new
                if (i == 30) machine.vga.SetRefresh(false);
                if (i == 34) machine.vga.SetRefresh(true);
            });
        });
}

TEST_F(Recording, FramesFasterThanTheFormatsClockBecomeFewerPictures) {
    for (const Format& format : Formats)
        Check(format, [&] {
            machine.vga.SetRefreshRate(480);  // 2.08 ms: several frames to a hundredth of a second
            machine.vga.SetMode(GraphicsMode);
            machine.vga.SetDac(1, {63, 0, 0});
            Show(30, [&](int i) { Put(i * 10, 100, 1); });
        });
}

TEST_F(Recording, OfAHeadlessRunEndsWithTheFrameTheScreenshotShows) {
    std::filesystem::copy_file(DOS_PROGRAM, folder / "dorvane.exe");
    for (const Format& format : Formats) {
        SCOPED_TRACE(format.extension);
        const std::string video = (folder / (std::string("run") + format.extension)).string();
        const std::string shot = (folder / "run.png").string();
        const std::string drive = folder.string();
        const char* arguments[] = {"--headless",   "--key-after-frames", "100",         "--screenshot", shot.c_str(),
                                   "--record-video", video.c_str(),      "--drive",     drive.c_str()};
        ASSERT_EQ(host::RunHostProgram(arguments), 0);
        const Decoded decoded = format.decode(video);
        ASSERT_GT(decoded.pictures.size(), 50u);
        EXPECT_EQ(decoded.pictures.back(), support::ReadPng(shot).rgb);
        const int frames = 104;  // the key after frame 100, seen at the end of the character
        EXPECT_NEAR(decoded.endTimes.back(), frames / pc::Vga::RefreshRate * format.unitsPerSecond, 1);
    }
}

}  // namespace
