// The music stops before the program goes, however it ends, and SDL's audio
// thread is out of the player once PlayerStop returns.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

#include "intro/module_player.h"
#include "intro/screen.h"
#include "machines/linux/clocked_audio.h"
#include "machines/linux/ctrl_c.h"
#include "machines/linux/sdl_audio.h"
#include "machines/linux/signals.h"
#include "support/host_machine.h"
#include "support/test_module.h"

namespace {

// SDL's audio with its dummy and disk drivers taken as devices: tests drive
// SDL's thread with them.
struct AnySdlAudio : host::SdlAudio {
    bool PlaysToSomebody(std::string_view) const override { return true; }
};

class MusicExit : public HostMachine {
protected:
    // The song has to be on disk before Start names it.
    MusicExit() { WriteFile("tolvu.mod", test_module::TwoPositionSongFile()); }
    // Runs before the HostMachine base is taken down, so a test that leaves early through an
    // ASSERT does not leave the music playing.
    ~MusicExit() override { player.Stop(); }

    uint16_t Start() {
        // Starts at a value other than 0, so that a 0 can only come from PlayerStart.
        uint16_t status = 0xFFFF;
        PlayerStart(status, 7, 12000, 0, 4, MakeText("tolvu.mod"));
        return status;
    }
};

TEST_F(MusicExit, EveryWayOutStopsTheMusicAndItsOutputFirst) {
    struct Case {
        const char* what;
        std::function<void()> end;
        int code;
    };
    const Case cases[] = {
        {"exit", [] { ExitProgram(0); }, 0},
        {"run-time error", [] {
             DosFile file{};
             OpenFile(file, MakeText("missing.dat"));
         }, 2},
        {"Ctrl-C", [] {
             host::InstallCtrlCHandler();
             std::raise(SIGINT);
             SetVideoMode(GraphicsMode);
             WaitRetrace();
         }, 255},
    };
    frontEnd.stopRequested = host::SignalledExit;
    for (const Case& c : cases) {
        int rendered = 0;
        host::ClockedAudio audio(*machine.clock, [&](const uint8_t*, size_t count, host::AudioFormat, double) { rendered += count > 0; });
        player.SetOutput(&audio);
        ASSERT_EQ(Start(), 0) << c.what;
        EXPECT_EQ(ExitCodeOf(c.end), c.code) << c.what;
        EXPECT_FALSE(player.IsPlaying()) << c.what;
        const int renderedAtTheEnd = rendered;
        machine.clock->SleepUntil(Now() + 1);
        audio.CatchUp(Now());
        EXPECT_EQ(rendered, renderedAtTheEnd) << c.what << ": the output stopped";
        player.SetOutput(nullptr);
        host::ForgetCtrlC();
    }
}

TEST_F(MusicExit, SdlAudioWithoutADeviceThatPlaysStaysSilentAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Without the argument true, SdlAudio reports the dummy driver as a problem; the test of SDL's
    // thread passes true and expects none.
    host::SdlAudio audio;
    player.SetOutput(&audio);
    PlayerInit();
    // Lack of sound is no failure to start: the status is still 0, and the reason is in Problem().
    EXPECT_EQ(Start(), 0);
    EXPECT_NE(audio.Problem().find("'dummy' plays to nobody"), std::string::npos) << audio.Problem();
    PlayerStop();
    player.SetOutput(nullptr);
    unsetenv("SDL_AUDIODRIVER");
}

// The disk driver fails to open a file in a folder that does not exist.
TEST_F(MusicExit, SdlAudioWhoseDeviceWillNotOpenSaysWhyAndLetsSdlAudioGo) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "no such folder" / "out.raw").c_str(), 1);
    {
        AnySdlAudio audio;
        player.SetOutput(&audio);
        PlayerInit();
        EXPECT_EQ(Start(), 0);
        EXPECT_NE(audio.Problem(), "");
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio, and its device watch, still up";
        PlayerStop();
        player.SetOutput(nullptr);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
}

// SDL's dummy driver runs the audio thread as a device would, in real time.
TEST_F(MusicExit, SdlsThreadRendersWhilePlayingAndNoMoreOnceStopped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 2; ++round) {
        AnySdlAudio audio;
        player.SetOutput(&audio);
        PlayerInit();
        ASSERT_EQ(Start(), 0);
        ASSERT_EQ(audio.Problem(), "");
        // Position 1 is 0.48 s in; a busy host may take far longer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (player.Position() < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(player.Position(), 1) << "round " << round;
        PlayerStop();
        EXPECT_FALSE(player.IsPlaying());
        player.SetOutput(nullptr);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
