// The audio path of headless runs and recordings: music rendered in step
// with the machine's clock, and the WAV file it goes into.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/host_machine.h"
#include "machines/linux/clocked_audio.h"
#include "machines/linux/program_front_end.h"
#include "machines/linux/wav_file.h"
#include "machines/pc/vga.h"
#include "intro/module_player.h"
#include "support/test_module.h"

namespace {

constexpr uint16_t Rate = 12000;

class ClockedMusic : public HostMachine {
protected:
    ClockedMusic()
        : audio(*machine.clock, [this](const int16_t* samples, size_t frames, uint16_t rate) {
              EXPECT_EQ(rate, Rate);
              blocks.push_back(frames);
              recorded.insert(recorded.end(), samples, samples + frames * 2);
          }) {
        player.SetOutput(&audio);
        machine.Connect(program);
        WriteFile("tolvu.mod", test_module::TwoPositionSongFile());
    }
    ~ClockedMusic() override { player.Stop(); }

    void Start() {
        uint16_t status = 0xFFFF;
        PlayerStart(status, 7, Rate, 0, 4, MakeText("tolvu.mod"));
        ASSERT_EQ(status, 0);
    }

    // Waits for `count` retraces as the frame loop does.
    void WaitRetraces(int count) {
        for (int i = 0; i < count; ++i) {
            while (PortIn(vga::InputStatusPort) & vga::RetraceBit) {}
            while (!(PortIn(vga::InputStatusPort) & vga::RetraceBit)) {}
        }
    }

    size_t Frames() const { return recorded.size() / 2; }

    host::ClockedAudio audio;
    host::ProgramFrontEnd program{nullptr, &audio, nullptr, std::nullopt};
    std::vector<size_t> blocks;
    std::vector<int16_t> recorded;
};

TEST_F(ClockedMusic, RendersMixRateSamplesASecondOfMachineTimeFromTheStart) {
    machine.clock->SleepUntil(0.5);  // before the start: nothing due
    Start();
    EXPECT_EQ(Frames(), 0u);
    WaitRetraces(70);
    const double played = Now() - 0.5;
    EXPECT_EQ(Frames(), static_cast<size_t>(std::floor(played * Rate)));
    // About MixRate / 70.086 a frame, in the two blocks of each frame's edges.
    EXPECT_NEAR(static_cast<double>(Frames()) / 70, Rate / 70.086, 3);
    EXPECT_LE(blocks.size(), 2u * 70 + 1);

    machine.clock->SleepUntil(Now() + 0.25);
    PlayerStop();
    EXPECT_EQ(Frames(), static_cast<size_t>(std::floor((Now() - 0.5) * Rate)));
    const size_t stopped = Frames();
    WaitRetraces(10);
    EXPECT_EQ(Frames(), stopped);  // nothing after the stop
}

TEST_F(ClockedMusic, TheSameRunRecordsTheSameSamples) {
    Start();
    WaitRetraces(50);
    PlayerStop();
    const std::vector<int16_t> first = recorded;
    ASSERT_GT(first.size(), 0u);

    TestMachine again;
    pc::Attach(again);
    again.files.SetDirectory(folder);
    std::vector<int16_t> second;
    host::ClockedAudio audioAgain(*again.clock, [&](const int16_t* samples, size_t frames, uint16_t) {
        second.insert(second.end(), samples, samples + frames * 2);
    });
    static_cast<host::XmpPlayer&>(again.Player()).SetOutput(&audioAgain);
    host::ProgramFrontEnd programAgain(nullptr, &audioAgain, nullptr, std::nullopt);
    again.Connect(programAgain);
    Start();
    WaitRetraces(50);
    PlayerStop();
    EXPECT_EQ(second, first);
}

TEST(WavFile, WritesAHeaderForWhatWasAppended) {
    const auto path = std::filesystem::temp_directory_path() / "dorvane-wav-test.wav";
    host::WavFile wav(path.string());
    ASSERT_TRUE(wav.IsOpen());
    const int16_t samples[] = {1, -1, 0x1234, -0x8000};
    wav.Append(samples, 2, 12000);
    ASSERT_TRUE(wav.Finish());
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E',                       // 36 + 8 data bytes
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,                               // PCM, stereo
        0xE0, 0x2E, 0, 0, 0x80, 0xBB, 0, 0, 4, 0, 16, 0,                           // 12000 Hz, 48000 B/s
        'd', 'a', 't', 'a', 8, 0, 0, 0, 1, 0, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80,  // little-endian
    };
    EXPECT_EQ(bytes, expected);
    std::filesystem::remove(path);
}

}  // namespace
