// The window on a real X display (Xvfb): what the X server shows is the
// frame --screenshot writes, scaled; the keys the window keeps for itself;
// the clock standing still while the window is minimised.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "support/png_image.h"
#include "support/animation_decoding.h"
#include "support/movie_decoding.h"
#include "intro/machine.h"
#include "support/host_machine.h"
#include "machines/linux/host_program.h"
#include "machines/linux/program_front_end.h"
#include "machines/linux/screenshot.h"
#include "machines/linux/window.h"
#include "machines/linux/window_icon.h"
#include "intro/screen.h"
#include "machines/linux/display/x_display.h"

namespace {

constexpr int LogicalHeight = 240;

// Where `shot` would be in a window of the grab's size: the largest whole
// scale of 320x240 that fits, centred; window row r shows picture row
// r * 200 / (240 * scale). Returns the first difference, or "".
std::string Compare(const Image& grab, const Image& shot) {
    const int scale = std::max(1, std::min(grab.width / ScreenWidth, grab.height / LogicalHeight));
    const int left = (grab.width - ScreenWidth * scale) / 2;
    const int top = (grab.height - LogicalHeight * scale) / 2;
    for (int y = 0; y < grab.height; ++y)
        for (int x = 0; x < grab.width; ++x) {
            const int px = x - left, py = y - top;
            const bool inside = px >= 0 && py >= 0 && px < ScreenWidth * scale && py < LogicalHeight * scale;
            static constexpr uint8_t Black[3] = {0, 0, 0};
            const uint8_t* want = inside ? shot.At(px / scale, py * ScreenHeight / (LogicalHeight * scale)) : Black;
            const uint8_t* got = grab.At(x, y);
            if (!std::equal(want, want + 3, got))
                return "window pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                       std::to_string(got[0]) + "," + std::to_string(got[1]) + "," + std::to_string(got[2]) +
                       ", the screenshot says " + std::to_string(want[0]) + "," + std::to_string(want[1]) + "," +
                       std::to_string(want[2]);
        }
    return "";
}

class WindowOnDisplay : public HostMachine {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Open()) << "no X display: run under tests/support/with_xvfb.sh";
        std::filesystem::copy_file(DOS_PROGRAM, folder / "dorvane.exe");
    }

    // A machine of its own for each case, its files from `folder`.
    std::unique_ptr<OpenMachine> NewMachine(std::unique_ptr<pc::Clock> clock) {
        auto fresh = std::make_unique<OpenMachine>(std::move(clock), pc::SoundCard::Present,
                                                   std::make_unique<host::EnginePlayer>());
        fresh->files.SetDirectory(folder);
        pc::Attach(*fresh);
        return fresh;
    }

    // The Linux program's front end for a window, with `during` called at
    // every frame shown.
    struct WatchedWindow : host::ProgramFrontEnd {
        WatchedWindow(host::Window& window, uint64_t keyAfter, std::function<void(uint64_t)> watch,
                      host::KeyRecording* keyRecording = nullptr)
            : ProgramFrontEnd(&window, nullptr, nullptr, keyAfter, [](const std::string&) {},  // no module here
                              nullptr, keyRecording),
              during(std::move(watch)) {}
        void ShowFrame(const pc::ShownFrame& frame, uint64_t framesShown) override {
            ProgramFrontEnd::ShowFrame(frame, framesShown);
            if (during) during(framesShown);
        }
        std::function<void(uint64_t)> during;
    };

    // Runs the intro in `window` to its end with a key after frame `frames`;
    // `during` is called at every retrace.
    void RunIntroFor(OpenMachine& pc, host::Window& window, uint64_t frames,
                     const std::function<void(uint64_t)>& during = {}, host::KeyRecording* keyRecording = nullptr) {
        watched = std::make_unique<WatchedWindow>(window, frames, during, keyRecording);
        pc.Connect(*watched);
        EXPECT_EQ(pc.Run(RunIntro), 0);
    }

    // F11 at one frame, F11 again later: the picture whole both times.
    void FullScreenAndBack(host::CanvasKind kind);

    XDisplay x;
    std::unique_ptr<WatchedWindow> watched;
};

constexpr uint64_t ResizeFrame = 10;
constexpr uint64_t KeyFrame = 90;  // dots and text have moved, drawn a row here and there

TEST_F(WindowOnDisplay, ShowsExactlyTheScreenshotScaledAfterManyPartialUpdates) {
    struct SizeCase {
        const char* what;
        int width, height;  // 0: as the window opens
    };
    const SizeCase cases[] = {{"as opened (scale 3)", 0, 0},
                              {"resized to 700x500 (scale 2, black borders)", 700, 500},
                              {"resized to the minimum 320x240", 320, 240},
                              {"resized to 1000x800 (scale 3, borders all round)", 1000, 800}};
    struct CanvasCase {
        const char* what;
        host::CanvasKind kind;
    };
    // Under Xvfb the window gets its shared image; SDL's surface serves elsewhere.
    const CanvasCase canvases[] = {{"shared image", host::CanvasKind::SharedImage},
                                   {"SDL's window surface", host::CanvasKind::WindowSurface}};
    for (const auto& [canvas, kind] : canvases) {
        for (const auto& [what, width, height] : cases) {
            SCOPED_TRACE(canvas);
            SCOPED_TRACE(what);
            auto pc = NewMachine(std::make_unique<pc::VirtualClock>());
            host::Window window(*pc->clock, kind);
            RunIntroFor(*pc, window, KeyFrame, [&](uint64_t frame) {
                if (frame != ResizeFrame || width == 0) return;
                const auto shown = x.Find("dorvane");
                ASSERT_TRUE(shown);
                x.Resize(*shown, width, height);  // applied once it returns: SDL sees it at the next frame
            });
            const std::string shot = (folder / "shot.png").string();
            ASSERT_TRUE(host::WriteScreenshot(*pc->vga.LastShown(), shot));
            const auto shown = x.Find("dorvane");
            ASSERT_TRUE(shown);
            EXPECT_EQ(window.CanvasInUse(), kind);
            const Image grab = x.Grab(*shown);
            if (width) {
                EXPECT_EQ(grab.width, width);
                EXPECT_EQ(grab.height, height);
            }
            EXPECT_EQ(Compare(grab, support::ReadPng(shot)), "");
        }
    }
}

SDL_Event Pushed(Uint32 type, SDL_Keycode key = 0, Uint8 windowEvent = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    if (type == SDL_WINDOWEVENT) event.window.event = windowEvent;
    SDL_PushEvent(&event);
    return event;
}

TEST_F(WindowOnDisplay, ScreenshotKeysWriteNumberedPngsHereAndNeverReachTheIntro) {
    auto pc = NewMachine(std::make_unique<pc::VirtualClock>());
    host::Window window(*pc->clock);
    RunIntroFor(*pc, window, 20);
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::filesystem::create_directory(folder / "dorvane-0002.png");  // taken: the next number is used
    Pushed(SDL_KEYDOWN, SDLK_F12);
    Pushed(SDL_KEYDOWN, SDLK_PRINTSCREEN);
    const unsigned presses = window.TakeKeyPresses();
    std::filesystem::current_path(here);
    EXPECT_EQ(presses, 0u);
    ASSERT_TRUE(host::WriteScreenshot(*pc->vga.LastShown(), (folder / "shot.png").string()));
    const Image expected = support::ReadPng((folder / "shot.png").string());
    for (const char* name : {"dorvane-0001.png", "dorvane-0003.png"}) {
        SCOPED_TRACE(name);
        const Image written = support::ReadPng((folder / name).string());
        EXPECT_EQ(written.width, ScreenWidth);
        EXPECT_EQ(written.rgb, expected.rgb);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "dorvane-0004.png"));

    // Where no file can be made (the current directory removed: as root no
    // permission would stop us), one line says which and why.
    const auto gone = folder / "gone";
    std::filesystem::create_directory(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    Pushed(SDL_KEYDOWN, SDLK_F12);
    testing::internal::CaptureStderr();
    window.TakeKeyPresses();
    const std::string said = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(here);
    const std::string line = "dorvane: cannot write dorvane-0001.png: ";
    EXPECT_TRUE(said.starts_with(line) && said.size() > line.size() + 1 && said.ends_with("\n")) << said;
}

// F9 starts a recording of what the window shows and ends it; the title
// says so meanwhile; the intro never sees the key.
TEST_F(WindowOnDisplay, RecordingKeyWritesWhatTheWindowShowsAsANumberedVideoHere) {
    auto pc = NewMachine(std::make_unique<pc::VirtualClock>());
    host::Window window(*pc->clock);
    std::vector<std::string> said;
    host::KeyRecording keyRecording(pc::Vga::RefreshRate, nullptr, [&](const std::string& line) { said.push_back(line); });
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::filesystem::create_directory(folder / "dorvane-0001.mkv");  // taken: the next number is used
    constexpr uint64_t Start = 10, End = 40, KeyAfter = 60;
    std::vector<testing_video::Rgb> shown;
    bool titled = false;
    RunIntroFor(*pc, window, KeyAfter, [&](uint64_t frame) {
        // Pressed at a frame, seen at the next.
        if (frame == Start || frame == End) Pushed(SDL_KEYDOWN, SDLK_F9);
        if (frame > Start && frame <= End) shown.push_back(pc->vga.LastShown()->Rgb());
        if (frame == Start + 5) titled = x.Find("dorvane - recording dorvane-0002.mkv").has_value();
    }, &keyRecording);
    std::filesystem::current_path(here);
    EXPECT_GE(pc->vga.FramesShown(), KeyAfter) << "the key never reached the intro";
    EXPECT_TRUE(titled) << "the title said it recorded";
    EXPECT_TRUE(x.Find("dorvane").has_value()) << "and no longer once it ended";
    EXPECT_TRUE(said.empty()) << said.front();
    std::vector<testing_video::Rgb> pictures;
    const testing_video::Movie movie = testing_video::DecodeMovie(
        (folder / "dorvane-0002.mkv").string(), 0, [&](const testing_video::Rgb& rgb) { pictures.push_back(rgb); });
    EXPECT_EQ(movie.audioCodec, "") << "no music here";
    ASSERT_EQ(pictures.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) ASSERT_TRUE(pictures[i] == shown[i]) << "picture " << i;
    EXPECT_FALSE(std::filesystem::exists(folder / "dorvane-0003.mkv"));
}

// F11 on to full screen and back, on an X server without a window manager
// (Xvfb alone), where the window keeps its size: the whole picture is drawn
// for the size the window has, on both ways.
TEST_F(WindowOnDisplay, FullScreenWithoutAWindowManagerKeepsTheWholePicture) {
    for (const host::CanvasKind kind : {host::CanvasKind::SharedImage, host::CanvasKind::WindowSurface}) {
        SCOPED_TRACE(kind == host::CanvasKind::SharedImage ? "shared image" : "SDL's window surface");
        FullScreenAndBack(kind);
    }
}

void WindowOnDisplay::FullScreenAndBack(host::CanvasKind kind) {
    auto pc = NewMachine(std::make_unique<pc::VirtualClock>());
    host::Window window(*pc->clock, kind);
    constexpr uint64_t On = 10, Grabbed = 30, Off = 40, KeyAfter = 60;
    std::string fullScreen;
    RunIntroFor(*pc, window, KeyAfter, [&](uint64_t frame) {
        // Pressed at a frame, seen at the next.
        if (frame == On || frame == Off) Pushed(SDL_KEYDOWN, SDLK_F11);
        if (frame != Grabbed) return;
        const auto shown = x.Find("dorvane");
        ASSERT_TRUE(shown);
        const std::string shot = (folder / "full.png").string();
        ASSERT_TRUE(host::WriteScreenshot(*pc->vga.LastShown(), shot));
        fullScreen = Compare(x.Grab(*shown), support::ReadPng(shot));
    });
    EXPECT_EQ(fullScreen, "") << "in full screen";
    const std::string shot = (folder / "back.png").string();
    ASSERT_TRUE(host::WriteScreenshot(*pc->vga.LastShown(), shot));
    const auto shown = x.Find("dorvane");
    ASSERT_TRUE(shown);
    EXPECT_EQ(Compare(x.Grab(*shown), support::ReadPng(shot)), "") << "back from full screen";
}

TEST_F(WindowOnDisplay, CarriesTheProgramsIcon) {
    auto pc = NewMachine(std::make_unique<pc::VirtualClock>());
    host::Window window(*pc->clock);
    const std::optional<XDisplay::WindowId> id = x.Find("dorvane");
    ASSERT_TRUE(id);
    const std::vector<uint32_t> icon = x.Icon(*id);
    const int size = host::WindowIconSize;
    ASSERT_EQ(icon.size(), size_t(2 + size * size));
    EXPECT_EQ(icon[0], uint32_t(size));
    EXPECT_EQ(icon[1], uint32_t(size));
    int opaque = 0, transparent = 0;
    for (int i = 0; i < size * size; ++i) {
        const uint8_t* rgba = &host::WindowIconPixels[i * 4];
        const uint32_t argb = uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
        ASSERT_EQ(icon[2 + i], argb) << "pixel " << i % size << "," << i / size;
        opaque += rgba[3] == 255;
        transparent += rgba[3] == 0;
    }
    EXPECT_GT(opaque, size * size / 2);  // the rounded square, and outside its corners nothing
    EXPECT_GT(transparent, 0);
}

// A real clock that tells another thread once it has been paused.
struct WatchedClock : pc::RealClock {
    void Pause() override {
        RealClock::Pause();
        paused = true;
        paused.notify_all();
    }
    std::atomic<bool> paused = false;
};

TEST_F(WindowOnDisplay, TheClockStandsStillWhileMinimised) {
    auto watchedClock = std::make_unique<WatchedClock>();
    WatchedClock& clock = *watchedClock;
    auto pc = NewMachine(std::move(watchedClock));
    host::Window window(*pc->clock);
    ASSERT_TRUE(x.Find("dorvane"));  // a round trip: the events of its opening have come
    window.TakeKeyPresses();         // and are taken
    Pushed(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_MINIMIZED);
    std::atomic<bool> restored = false;
    double pausedTime = -1;
    std::thread restorer([&] {
        clock.paused.wait(false);
        const double at = clock.Now();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time that the machine must not see
        pausedTime = clock.Now() - at;
        restored = true;
        Pushed(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_RESTORED);
    });
    const unsigned presses = window.TakeKeyPresses();
    const bool waited = restored;
    restorer.join();
    EXPECT_TRUE(waited) << "the window waited for its restoration";
    EXPECT_EQ(pausedTime, 0.0) << "the machine's time went on while minimised";
    EXPECT_EQ(presses, 0u) << "minimising is no key";
}

constexpr int BandTop = 167, BandRows = 8;

// Whether the band of `after` is the band of `before` moved one pixel left
// (columns 317 and on are new: the glyph column is drawn at 318).
bool OneScrollStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    constexpr int Kept = 317;
    for (int y = BandTop; y < BandTop + BandRows; ++y) {
        const size_t row = size_t(y) * ScreenWidth * 3;
        if (!std::equal(&after[row], &after[row + Kept * 3], &before[row + 3])) return false;
    }
    return true;
}

// Under Xvfb the display names no refresh rate: the window takes 60 Hz.
TEST_F(WindowOnDisplay, WithVsyncEachFrameShownIsOneScrollStepAtTheDisplaysRate) {
    struct RateCase {
        const char* option;  // or none
        double hertz;
    };
    for (const auto [option, hertz] : {RateCase{"--vsync", 60}, RateCase{nullptr, pc::Vga::RefreshRate}}) {
        SCOPED_TRACE(option ? option : "without --vsync");
        const std::string video = (folder / "vsync.webp").string(), drive = folder.string();
        std::vector<const char*> arguments = {"--window", "--key-after-frames", "200", "--record-video",
                                              video.c_str(), "--drive", drive.c_str()};
        if (option) arguments.push_back(option);
        ASSERT_EQ(host::RunHostProgram(arguments), 0);
        const auto [pictures, endTimes] = testing_video::DecodeWebp(video);
        // A busy host shows fewer (a retrace passed unseen is a frame not
        // shown), never one out of step.
        ASSERT_GT(pictures.size(), 20u);
        int steps = 0, onRetraces = 0;
        const double period = 1000 / hertz;  // milliseconds
        for (size_t i = 1; i < pictures.size(); ++i) {
            steps += OneScrollStep(pictures[i - 1], pictures[i]);
            onRetraces += std::abs(endTimes[i] - std::round(endTimes[i] / period) * period) <= 1;
        }
        // The scroller starts a few frames after the picture is shown.
        EXPECT_GE(steps, int(pictures.size()) - 10) << "frames that are not one scroll step after the one before";
        EXPECT_EQ(onRetraces, int(pictures.size()) - 1) << "frames that do not end at a retrace of " << hertz << " Hz";
    }
}

}  // namespace
