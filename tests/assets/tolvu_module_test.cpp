// tolvu.mod as the build composes it: its layout, how libxmp plays it, and
// its level when mixed as the Sound Blaster plays it (12000 Hz, mono).
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "tools/module/composer.h"
#include "tools/module/score_reader.h"

namespace {

constexpr int MixRate = 12000;
constexpr double MinSeconds = 60, MaxSeconds = 120;
// Measured against FullScale, so the loudest sample has to lie between about 23200 (-3 dB) and
// 30930 (-0.5 dB).
constexpr double MinPeakDb = -3, MaxPeakDb = -0.5;
constexpr int WindowSeconds = 10;
constexpr double MaxWindowSpreadDb = 8;
constexpr size_t ModuleBudget = 64 * 1024;
constexpr size_t SegmentBytes = 64 * 1024;
constexpr int FullScale = 32768;

std::vector<uint8_t> ModuleFile() {
    std::ifstream in(TOLVU_MODULE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Big-endian, as the module stores its words: bytes 12h 34h give 1234h. Nothing checks `at`, so
// both bytes must lie within the file.
uint32_t WordAt(const std::vector<uint8_t>& file, size_t at) { return uint32_t(file[at] << 8 | file[at + 1]); }

// For ratios of amplitudes. Mean squares are powers already and take 10 * log10 instead, as the
// window measurements below do.
double Db(double ratio) { return 20 * std::log10(ratio); }

struct Player {
    Player() {
        // A failed load leaves `info` zeroed, so a test can tell by its null `mod`.
        if (xmp_load_module(context, TOLVU_MODULE_FILE) != 0) ADD_FAILURE() << "libxmp cannot load the module";
        else xmp_get_module_info(context, &info);
    }
    ~Player() { xmp_free_context(context); }

    // Plays from the start until the song starts again, plus `past` frames;
    // fails when speed or tempo ever differ from the score's.
    std::vector<int16_t> Render(const score::Score& score, int past = 0) {
        std::vector<int16_t> out;
        if (xmp_start_player(context, MixRate, XMP_FORMAT_MONO) != 0) {
            ADD_FAILURE() << "libxmp cannot start the module";
            return out;
        }
        // As ProTracker plays it; libxmp takes the mode only once started.
        if (xmp_set_player(context, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER) != 0) ADD_FAILURE() << "no ProTracker mode";
        xmp_frame_info frame;
        while (xmp_play_frame(context) == 0) {
            xmp_get_frame_info(context, &frame);
            // Checked before the frame is copied, so with `past` 0 the first frame of the repeat
            // is left out. `past` counts down only once the song has looped: 50 lets 50 more
            // frames through and stops at the next.
            if (frame.loop_count > 0 && past-- <= 0) break;
            EXPECT_EQ(frame.speed, score.speed);
            EXPECT_EQ(frame.bpm, score.tempo);
            const auto* samples = static_cast<const int16_t*>(frame.buffer);
            // `buffer_size` is in bytes. The samples are copied because libxmp reuses its buffer
            // for the next frame.
            out.insert(out.end(), samples, samples + frame.buffer_size / sizeof(int16_t));
        }
        xmp_end_player(context);
        return out;
    }

    // Member initializers run before the constructor's body, so the context exists when the module
    // is loaded.
    xmp_context context = xmp_create_context();
    xmp_module_info info{};
};

class TolvuModule : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so score and file are read afresh every time.
    const score::Score score = score::ReadScore(TOLVU_SCORE_FILE);
    const std::vector<uint8_t> file = ModuleFile();
};

TEST_F(TolvuModule, HasTheMkLayoutWithLoopsInsideItsSamples) {
    // Fatal, because the reads below index into the header unchecked.
    ASSERT_GE(file.size(), mod::HeaderBytes);
    EXPECT_EQ(std::string(file.begin() + mod::SignatureAt, file.begin() + mod::HeaderBytes), "M.K.");
    EXPECT_EQ(file[mod::SongLengthAt], score.order.size());
    // Patterns count from 0, so an order of 0, 1, 3 means four stored patterns, even though 2 is
    // never played.
    const size_t patterns = *std::ranges::max_element(score.order) + 1;
    size_t sampleBytes = 0;
    for (int i = 0; i < mod::InstrumentCount; ++i) {
        const size_t at = mod::InstrumentsAt + i * mod::InstrumentBytes;
        const uint32_t words = WordAt(file, at + mod::LengthAt);
        const uint32_t loopStart = WordAt(file, at + mod::LoopStartAt);
        const uint32_t loopLength = WordAt(file, at + mod::LoopLengthAt);
        SCOPED_TRACE("instrument " + std::to_string(i + 1));
        // The score's instruments fill the first slots without a gap, and every slot after them is
        // empty.
        EXPECT_EQ(words > 0, size_t(i) < score.instruments.size());
        EXPECT_LT(words * 2, SegmentBytes);
        // A loop length up to NoLoopWords means the sample plays once, so its loop start is not
        // checked.
        if (loopLength > mod::NoLoopWords) {
            EXPECT_LE(loopStart + loopLength, words);
        }
        sampleBytes += words * 2;
    }
    // Exact, so neither padding nor trailing bytes pass: 4 patterns and 5000 sample bytes make
    // 1084 + 4096 + 5000 = 10180.
    EXPECT_EQ(file.size(), mod::HeaderBytes + patterns * mod::PatternBytes + sampleBytes);
    EXPECT_LT(file.size(), ModuleBudget);
}

TEST_F(TolvuModule, LoadsInLibxmpAndPlaysForTheScoresLength) {
    Player player;
    ASSERT_NE(player.info.mod, nullptr);
    EXPECT_EQ(player.info.mod->chn, mod::Channels);
    EXPECT_EQ(player.info.mod->len, int(score.order.size()));
    int withSamples = 0;
    for (int i = 0; i < player.info.mod->ins; ++i) withSamples += player.info.mod->xxi[i].nsm > 0;
    EXPECT_EQ(withSamples, int(score.instruments.size()));
    // libxmp gives the duration in milliseconds.
    const double seconds = player.info.seq_data[0].duration / 1000.0;
    EXPECT_NEAR(seconds, score::PlayingSeconds(score), 0.01);
    EXPECT_GE(seconds, MinSeconds);
    EXPECT_LE(seconds, MaxSeconds);
}

TEST_F(TolvuModule, PeaksJustBelowFullScaleAndKeepsItsLevel) {
    Player player;
    const std::vector<int16_t> mix = player.Render(score);
    // Also keeps `windows` from being empty below, where minmax needs at least one element.
    ASSERT_GE(mix.size(), size_t(MinSeconds * MixRate));
    int peak = 0;
    for (int16_t value : mix) peak = std::max(peak, std::abs(int(value)));
    EXPECT_GE(Db(double(peak) / FullScale), MinPeakDb);
    EXPECT_LE(Db(double(peak) / FullScale), MaxPeakDb);
    EXPECT_EQ(std::ranges::count_if(mix, [](int16_t v) { return v == INT16_MAX || v == INT16_MIN; }), 0);

    std::vector<double> windows;
    const size_t window = WindowSeconds * MixRate;
    // Whole windows only: of 75 seconds, seven are measured and the last 5 seconds are left out.
    for (size_t start = 0; start + window <= mix.size(); start += window) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i) energy += double(mix[i]) * mix[i];
        // Not scaled to full scale, since only the difference between windows counts. A silent
        // window gives minus infinity and so fails the spread check.
        windows.push_back(10 * std::log10(energy / window));
    }
    const auto [quietest, loudest] = std::ranges::minmax(windows);
    EXPECT_LE(loudest - quietest, MaxWindowSpreadDb);
}

TEST_F(TolvuModule, GoesOnFromItsLastPositionToItsFirstWithoutSilence) {
    constexpr int FramesPast = 50;         // one second at 125 BPM
    constexpr double MinSeamRmsDb = -30;  // music, not silence
    Player player;
    const std::vector<int16_t> mix = player.Render(score, FramesPast);
    const size_t span = MixRate / 4;
    // A frame at 125 BPM is 12000 / 50 = 240 samples, so the 50 extra frames take 12000 off the
    // end. Another tempo would move the seam.
    const size_t end = mix.size() - FramesPast * MixRate / 50;  // the song's end in the mix
    // Four quarter-second spans, two on each side of the seam, so a gap shows up whether the end
    // fades out or the start comes in late.
    for (size_t start = end - 2 * span; start < end + 2 * span; start += span) {
        double energy = 0;
        for (size_t i = start; i < start + span; ++i) energy += double(mix[i]) * mix[i];
        // The root of the mean square against full scale: -30 dB is a level of about 1036.
        EXPECT_GT(10 * std::log10(energy / span / (double(FullScale) * FullScale)), MinSeamRmsDb)
            << "at " << start / double(MixRate) << " s";
    }
}

}  // namespace
