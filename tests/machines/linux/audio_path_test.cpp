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

#include "hardware/vga_registers.h"
#include "support/host_machine.h"
#include "machines/linux/clocked_audio.h"
#include "machines/linux/program_front_end.h"
#include "machines/linux/wav_file.h"
#include "machines/pc/vga.h"
#include "intro/module_player.h"
#include "support/test_module.h"

namespace {

constexpr uint16_t Rate = 12000;

void MusicMustPlay(const std::string& line) { ADD_FAILURE() << line; }

class ClockedMusic : public HostMachine {
protected:
    ClockedMusic()
        : audio(*machine.clock, [this](const uint8_t* samples, size_t count, host::AudioFormat format, double time) {
              EXPECT_EQ(format, (host::AudioFormat{host::AudioFormat::Unsigned8, Rate}));
              if (count == 0) {
                  starts.push_back(time);
                  return;
              }
              // Each block's time is that of its first sample.
              ASSERT_FALSE(starts.empty());
              EXPECT_DOUBLE_EQ(time, starts.back() + double(Frames()) / Rate);
              blocks.push_back(count);
              recorded.insert(recorded.end(), samples, samples + count);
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

    size_t Frames() const { return recorded.size(); }

    host::ClockedAudio audio;
    host::ProgramFrontEnd program{nullptr, &audio, nullptr, std::nullopt, MusicMustPlay};
    std::vector<double> starts;  // the machine times the music was heard starting at
    std::vector<size_t> blocks;
    std::vector<uint8_t> recorded;
};

TEST_F(ClockedMusic, RendersMixRateSamplesASecondOfMachineTimeFromTheStart) {
    machine.clock->SleepUntil(0.5);  // before the start: nothing due
    Start();
    EXPECT_EQ(Frames(), 0u);
    EXPECT_EQ(starts, std::vector<double>{0.5});
    WaitRetraces(70);
    const double played = Now() - 0.5;
    EXPECT_EQ(Frames(), static_cast<size_t>(std::floor(played * Rate)));
    // About MixRate / the VGA's refresh rate a frame, in the two blocks of each frame's edges.
    EXPECT_NEAR(static_cast<double>(Frames()) / 70, Rate / vga::RefreshRate, 3);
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
    const std::vector<uint8_t> first = recorded;
    ASSERT_GT(first.size(), 0u);

    TestMachine again;
    pc::Attach(again);
    again.files.SetDirectory(folder);
    std::vector<uint8_t> second;
    host::ClockedAudio audioAgain(*again.clock, [&](const uint8_t* samples, size_t count, host::AudioFormat, double) {
        second.insert(second.end(), samples, samples + count);
    });
    static_cast<host::EnginePlayer&>(again.Player()).SetOutput(&audioAgain);
    host::ProgramFrontEnd programAgain(nullptr, &audioAgain, nullptr, std::nullopt, MusicMustPlay);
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

constexpr host::AudioFormat SoundBlaster = {host::AudioFormat::Unsigned8, 12000};
constexpr host::AudioFormat Smooth = {host::AudioFormat::Signed16, 48000};
constexpr uint8_t ThreeSamples[] = {0x80, 0xFF, 0x00};
constexpr int16_t TwoSamples[] = {0x1234, -0x8000};
constexpr uint8_t TwoSamplesBytes[] = {0x34, 0x12, 0x00, 0x80};  // little-endian

std::vector<uint8_t> HeaderWith(std::vector<uint8_t> header, const uint8_t* data, size_t bytes) {
    header.insert(header.end(), data, data + bytes);
    return header;
}

// Mono PCM in the format the music played in: the Sound Blaster's bytes as
// they are, or 16-bit samples little-endian.
TEST_F(WavFile, WritesAHeaderForWhatWasAppended) {
    struct Case {
        host::AudioFormat format;
        const uint8_t* samples;
        size_t count;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {SoundBlaster, ThreeSamples, 3,
         HeaderWith({'R', 'I', 'F', 'F', 39, 0, 0, 0, 'W', 'A', 'V', 'E',  // 36 + 3 data bytes
                     'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,          // PCM, mono
                     0xE0, 0x2E, 0, 0, 0xE0, 0x2E, 0, 0, 1, 0, 8, 0,       // 12000 Hz, 12000 B/s, 8 bits
                     'd', 'a', 't', 'a', 3, 0, 0, 0},
                    ThreeSamples, 3)},
        {Smooth, reinterpret_cast<const uint8_t*>(TwoSamples), 2,
         HeaderWith({'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E',
                     'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                     0x80, 0xBB, 0, 0, 0x00, 0x77, 0x01, 0, 2, 0, 16, 0,  // 48000 Hz, 96000 B/s, 16 bits
                     'd', 'a', 't', 'a', 4, 0, 0, 0},
                    TwoSamplesBytes, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.rate);
        host::WavFile wav(path.string());
        ASSERT_TRUE(wav.IsOpen());
        wav.Append(c.samples, c.count, c.format);
        ASSERT_TRUE(wav.Finish());
        EXPECT_FALSE(wav.Full());
        EXPECT_EQ(Written(), c.expected);
    }
}

// At its limit the file stops growing: the samples that fit whole, a header
// for them, and Full() for the host to report.
TEST_F(WavFile, StopsGrowingAtItsLimitWithAHeaderForWhatItHolds) {
    host::WavFile wav(path.string(), 5);  // two samples and half of one
    const auto* samples = reinterpret_cast<const uint8_t*>(TwoSamples);
    wav.Append(samples, 1, Smooth);
    EXPECT_FALSE(wav.Full());
    wav.Append(samples, 2, Smooth);
    EXPECT_TRUE(wav.Full());
    wav.Append(samples, 2, Smooth);
    ASSERT_TRUE(wav.Finish());
    const std::vector<uint8_t> bytes = Written();
    ASSERT_EQ(bytes.size(), host::WavHeaderBytes + 4);
    const auto header = host::WavHeader(4, Smooth);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    const uint8_t held[] = {0x34, 0x12, 0x34, 0x12};  // the first sample twice
    EXPECT_TRUE(std::equal(std::begin(held), std::end(held), bytes.begin() + host::WavHeaderBytes));
}

// The real limit: the most whole samples whose RIFF size (the data and the
// 36 header bytes after it) 32 bits hold; one sample more would wrap.
TEST_F(WavFile, ItsLimitIsTheMostWholeSamplesTheSizesHold) {
    constexpr uint64_t AfterRiffSize = host::WavHeaderBytes - 8;
    static_assert(host::WavMostDataBytes % host::WavLargestSampleBytes == 0);
    static_assert(host::WavMostDataBytes + AfterRiffSize <= UINT32_MAX);
    static_assert(host::WavMostDataBytes + host::WavLargestSampleBytes + AfterRiffSize > UINT32_MAX);
    const auto header = host::WavHeader(host::WavMostDataBytes, SoundBlaster);
    const std::vector<uint8_t> riffSize(header.begin() + 4, header.begin() + 8);
    const std::vector<uint8_t> dataSize(header.begin() + 40, header.end());
    EXPECT_EQ(riffSize, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(dataSize, (std::vector<uint8_t>{0xDA, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
