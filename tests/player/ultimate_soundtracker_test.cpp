// Ultimate SoundTracker's songs: told from the later SoundTrackers' by their
// samples and their cells, and played by its own effect numbers.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_run.h"
#include "fixture_modules.h"
#include "player/disguised_formats.h"

namespace {

using Bytes = std::vector<uint8_t>;
using player::Refusal;

// Whether the engine, once the parts are placed, plays `file` as Ultimate
// SoundTracker's.
bool ReadAsUltimate(const Bytes& file) {
    // The order matters: the header gives the size of the memory, PlaceModule fills it, and the
    // check of the data reads what was placed. The flag is taken only after all three. EXPECT is
    // used because ASSERT cannot return from a function with a result.
    player::Song song{};
    EXPECT_EQ(player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song), Refusal::None);
    std::vector<uint8_t> memory(size_t{song.paragraphs} * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
    EXPECT_EQ(player::HoldsProTrackerData(song, memory.data()), Refusal::None);
    return song.ultimate;
}

// Module files keep their words with the high byte first, whatever the order of the machine that
// runs the test.
void PutWord(Bytes& file, size_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value >> 8);
    file[at + 1] = static_cast<uint8_t>(value);
}

// Instruments are numbered from 1, their headers stored from 0.
constexpr size_t PluckAt = mod::InstrumentsAt + (player_test::Pluck - 1) * mod::InstrumentBytes;
// A cell the song leaves empty: its effect byte and its parameter.
constexpr size_t FreeCellEffectAt = mod::SoundTrackerHeaderBytes + (40 * mod::Channels + 3) * mod::CellBytes + 2;

// The pluck (3000 words, the last sample) made `words` long.
Bytes WithPluckOf(uint16_t words) {
    // Needs 3000 words or more, since the difference is unsigned. For 4999 the file grows by 1999
    // * 2 = 3998 bytes, so its size still matches its header.
    Bytes file = player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong());
    PutWord(file, PluckAt + mod::LengthAt, words);
    file.resize(file.size() + (words - 3000u) * 2, 0);
    return file;
}

// The effect shares its byte with the low half of the instrument number, so an effect up to 15
// leaves the cell without an instrument.
Bytes WithEffect(uint8_t effect, uint8_t parameter) {
    Bytes file = player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong());
    file[FreeCellEffectAt] = effect;
    file[FreeCellEffectAt + 1] = parameter;
    return file;
}

// Each case departs from a known song in one respect, and the limits are tried on both sides: 4999
// and 5000 words, 9999 and 10000 bytes.
TEST(UltimateSoundTracker, IsToldByItsSamplesAndItsCells) {
    Bytes loopStartPast9999 = player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong());
    PutWord(loopStartPast9999, PluckAt + mod::LoopStartAt, 10000);
    Bytes loopStartOf9999 = loopStartPast9999;
    PutWord(loopStartOf9999, PluckAt + mod::LoopStartAt, 9999);
    struct Case {
        std::string name;
        Bytes file;
        bool ultimate;
    };
    std::vector<Case> cases = {
        {"its song", player_test::SoundTrackerFile(player_test::UltimateSoundTrackerSong()), true},
        {"an arpeggio 0xy", WithEffect(mod::Arpeggio, 0x37), true},
        {"a tone portamento, which it ignored", WithEffect(mod::TonePorta, 0x10), true},
        {"a volume slide, which it ignored", WithEffect(mod::VolumeSlide, 0x0F), true},
        {"a sample of 4999 words", WithPluckOf(4999), true},
        {"a sample of 5000 words", WithPluckOf(5000), false},
        {"a loop start of 9999 bytes", loopStartOf9999, true},
        {"a loop start of 10000 bytes", loopStartPast9999, false},
        {"a later SoundTracker's song", player_test::SoundTrackerFile(player_test::SoundTrackerSong()), false},
    };
    // A single cell with a later effect is enough to rule Ultimate SoundTracker out.
    for (uint8_t effect = mod::FirstLaterEffect; effect <= mod::SetSpeed; ++effect)
        cases.push_back({"effect " + std::to_string(effect), WithEffect(effect, 0x01), false});
    // ReadAsUltimate also expects the engine to accept each file, so a song told as a later
    // tracker's must still be playable.
    for (const Case& c : cases) EXPECT_EQ(ReadAsUltimate(c.file), c.ultimate) << c.name;
}

// Its song, with effects it ignored, plays as the same song written with
// ProTracker's numbers (and a speed 6, which makes it a later tracker's).
TEST(UltimateSoundTracker, PlaysItsEffectsAsProTrackersNumbersForThem) {
    mod::Module ultimate = player_test::UltimateSoundTrackerSong();
    mod::Pattern& cells = ultimate.patterns[0];
    cells[20][1] = {0, 0, mod::VolumeSlide, 0x0F};
    cells[21][2] = {0, 0, mod::Vibrato, 0x48};
    cells[22][3] = {0, 0, mod::SampleOffset, 0x02};
    // Copied once the ignored effects are in, so that the loop below meets them too and clears
    // them in its last branch.
    mod::Module proTracker = ultimate;
    for (mod::Row& row : proTracker.patterns[0])
        for (mod::Cell& cell : row) {
            // In a pitch bend the low digit goes up and wins over the high one, which goes down:
            // 0x23 becomes PortaUp 3, 0x20 becomes PortaDown 2. The single chain of branches
            // translates a cell once, so a new number is not taken for an old one.
            const uint8_t parameter = cell.parameter;
            if (cell.effect == mod::UltimatePitchBend && (parameter & 0x0F)) {
                cell.effect = mod::PortaUp;
                cell.parameter = parameter & 0x0F;
            } else if (cell.effect == mod::UltimatePitchBend) {
                cell.effect = mod::PortaDown;
                cell.parameter = parameter >> 4;
            } else if (cell.effect == mod::UltimateArpeggio) {
                cell.effect = mod::Arpeggio;
            } else {
                cell.effect = cell.parameter = 0;
            }
        }
    // Set after the loop, which would have cleared it. It repeats the starting speed, so the sound
    // stays the same.
    proTracker.patterns[0][63][0] = {0, 0, mod::SetSpeed, mod::StartSpeed};
    const Bytes ultimateFile = player_test::SoundTrackerFile(ultimate);
    const Bytes proTrackerFile = player_test::SoundTrackerFile(proTracker);
    // If both files were read the same way, the comparison below would prove nothing about the
    // translation.
    ASSERT_TRUE(ReadAsUltimate(ultimateFile));
    ASSERT_FALSE(ReadAsUltimate(proTrackerFile));

    constexpr uint16_t MixRate = 12000;
    // 64 rows * 6 ticks * 240 samples = 92160, one pass through the pattern.
    constexpr size_t SongSamples = mod::Rows * mod::StartSpeed * MixRate / 50;  // 50 ticks a second at tempo 125
    player_test::EngineRun ours(ultimateFile, MixRate), written(proTrackerFile, MixRate);
    EXPECT_EQ(ours.Render(SongSamples), written.Render(SongSamples));
}

}  // namespace
