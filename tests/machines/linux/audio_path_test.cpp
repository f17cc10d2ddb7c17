// The audio path of headless runs and recordings: music rendered in step
// with the machine's clock, and the WAV file it goes into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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
        : audio(*machine.clock, [this](const int16_t* samples, size_t frames, uint16_t rate, double time) {
              EXPECT_EQ(rate, Rate);
              if (frames == 0) {
                  starts.push_back(time);
                  return;
              }
              // Each block's time is that of its first sample.
              ASSERT_FALSE(starts.empty());
              EXPECT_DOUBLE_EQ(time, starts.back() + double(Frames()) / Rate);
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
    std::vector<double> starts;  // the machine times the music was heard starting at
    std::vector<size_t> blocks;
    std::vector<int16_t> recorded;
};

TEST_F(ClockedMusic, RendersMixRateSamplesASecondOfMachineTimeFromTheStart) {
    machine.clock->SleepUntil(0.5);  // before the start: nothing due
    Start();
    EXPECT_EQ(Frames(), 0u);
    EXPECT_EQ(starts, std::vector<double>{0.5});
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
    host::ClockedAudio audioAgain(*again.clock, [&](const int16_t* samples, size_t frames, uint16_t, double) {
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

// A folder of its own for each test's file.
class WavFile : public ::testing::Test {
protected:
    static std::filesystem::path NewFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dorvane-wav-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
    ~WavFile() override { std::filesystem::remove_all(folder); }
    std::vector<uint8_t> Written() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    const std::filesystem::path folder = NewFolder();
    const std::filesystem::path path = folder / "music.wav";
};

constexpr int16_t TwoFrames[] = {1, -1, 0x1234, -0x8000};
constexpr uint8_t TwoFramesBytes[] = {1, 0, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80};  // little-endian

TEST_F(WavFile, WritesAHeaderForWhatWasAppended) {
    host::WavFile wav(path.string());
    ASSERT_TRUE(wav.IsOpen());
    wav.Append(TwoFrames, 2, 12000);
    ASSERT_TRUE(wav.Finish());
    EXPECT_FALSE(wav.Full());
    std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E',  // 36 + 8 data bytes
        'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0,          // PCM, stereo
        0xE0, 0x2E, 0, 0, 0x80, 0xBB, 0, 0, 4, 0, 16, 0,      // 12000 Hz, 48000 B/s
        'd', 'a', 't', 'a', 8, 0, 0, 0,
    };
    expected.insert(expected.end(), std::begin(TwoFramesBytes), std::end(TwoFramesBytes));
    EXPECT_EQ(Written(), expected);
}

// At its limit the file stops growing: the frames that fit whole, a header
// for them, and Full() for the host to report.
TEST_F(WavFile, StopsGrowingAtItsLimitWithAHeaderForWhatItHolds) {
    host::WavFile wav(path.string(), 10);  // two frames and half of one
    wav.Append(TwoFrames, 1, 12000);
    EXPECT_FALSE(wav.Full());
    wav.Append(TwoFrames, 2, 12000);
    EXPECT_TRUE(wav.Full());
    wav.Append(TwoFrames, 2, 12000);
    ASSERT_TRUE(wav.Finish());
    const std::vector<uint8_t> bytes = Written();
    ASSERT_EQ(bytes.size(), host::WavHeaderBytes + 8);
    const auto header = host::WavHeader(8, 12000);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    const uint8_t held[] = {1, 0, 0xFF, 0xFF, 1, 0, 0xFF, 0xFF};  // the first frame twice
    EXPECT_TRUE(std::equal(std::begin(held), std::end(held), bytes.begin() + host::WavHeaderBytes));
}

// The real limit: the most whole frames whose RIFF size (the data and the
// 36 header bytes after it) 32 bits hold; one frame more would wrap.
TEST_F(WavFile, ItsLimitIsTheMostWholeFramesTheSizesHold) {
    constexpr uint64_t AfterRiffSize = host::WavHeaderBytes - 8;
    static_assert(host::WavMostDataBytes % host::WavFrameBytes == 0);
    static_assert(host::WavMostDataBytes + AfterRiffSize <= UINT32_MAX);
    static_assert(host::WavMostDataBytes + host::WavFrameBytes + AfterRiffSize > UINT32_MAX);
    const auto header = host::WavHeader(host::WavMostDataBytes, 12000);
    const std::vector<uint8_t> riffSize(header.begin() + 4, header.begin() + 8);
    const std::vector<uint8_t> dataSize(header.begin() + 40, header.end());
    EXPECT_EQ(riffSize, (std::vector<uint8_t>{0xFC, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(dataSize, (std::vector<uint8_t>{0xD8, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
