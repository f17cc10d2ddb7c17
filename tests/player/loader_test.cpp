// The loader: which files it refuses, how it bounds every field, and where
// it places each part of a module.
#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_modules.h"
#include "player/disguised_formats.h"
#include "player/module_memory.h"
#include "player/song.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The order list names pattern 1 first and pattern 0 second, so the song's length (3), the number
// of stored patterns (2) and the first pattern played (1) all differ, and a loader that mixes them
// up fails a test.
Bytes TwoPatternModule() {
    mod::Module module = player_test::BaseModule(2);
    module.order = {1, 0, 1};
    return mod::WriteModule(module);
}

using player::Refusal;

// Keeps the filled song for tests that look at its fields. ReadModuleHeader also needs the size,
// since several refusals depend on how much of the file is there.
Refusal Read(const Bytes& file, player::Song& song) {
    return player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song);
}
// For tests that check only the verdict; the song starts zeroed and is dropped.
Refusal Read(const Bytes& file) {
    player::Song song{};
    return Read(file, song);
}

// MOD files store 16-bit values high byte first: 3001 (0BB9h) is written as 0Bh, B9h. Lengths and
// loop fields written this way count words, not bytes.
void PutWord(Bytes& file, size_t at, uint16_t value) {
    file[at] = static_cast<uint8_t>(value >> 8);
    file[at + 1] = static_cast<uint8_t>(value);
}

// Instruments are numbered from 1, as in pattern cells, so Instrument(3) lies two records past
// InstrumentsAt. The matching entry of song.samples is one lower.
size_t Instrument(int number) { return mod::InstrumentsAt + (number - 1) * mod::InstrumentBytes; }

// One way to alter an intact file. The function edits the bytes in place and may resize them;
// Refusal::None marks a change the loader must tolerate.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    Refusal refusal;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// The intact song has three positions, so garbage at position 5 is passed over while garbage at
// position 1 refuses the file. An entry of 100 at position 100 is never played but still counts as
// a pattern: 101 patterns would have to be stored, so the file is too short. Pluck holds 3000
// words, and claiming 3001 asks for two bytes more than the file has. Extra bytes at the end do no
// harm.
const Damage Damages[] = {
    {"Intact", [](Bytes&) {}, Refusal::None},
    {"ShorterThanTheHeader", [](Bytes& file) { file.resize(mod::HeaderBytes - 1); }, Refusal::UnknownLayout},
    {"EightChannels", [](Bytes& file) { std::memcpy(&file[mod::SignatureAt], "8CHN", 4); }, Refusal::UnknownLayout},
    {"NoSignature", [](Bytes& file) { std::memset(&file[mod::SignatureAt], 0, 4); }, Refusal::UnknownLayout},
    {"MarkOfAFourChannelTracker", [](Bytes& file) { std::memcpy(&file[mod::SignatureAt], "M!K!", 4); }, Refusal::None},
    {"FourChannels", [](Bytes& file) { std::memcpy(&file[mod::SignatureAt], "4CHN", 4); }, Refusal::None},
    {"Startrekker", [](Bytes& file) { std::memcpy(&file[mod::SignatureAt], "FLT4", 4); }, Refusal::None},
    {"NoPositions", [](Bytes& file) { file[mod::SongLengthAt] = 0; }, Refusal::NoSong},
    {"AllPositions", [](Bytes& file) { file[mod::SongLengthAt] = 128; }, Refusal::None},
    {"MorePositionsThanTheOrderList", [](Bytes& file) { file[mod::SongLengthAt] = 129; }, Refusal::None},
    {"GarbagePastTheSong", [](Bytes& file) { file[mod::OrderAt + 5] = 0x80; file[mod::OrderAt + 127] = 0xFF; }, Refusal::None},
    {"GarbageInTheSong", [](Bytes& file) { file[mod::OrderAt + 1] = 0x80; }, Refusal::NoSong},
    {"PatternsCutShort", [](Bytes& file) { file.resize(mod::HeaderBytes + 2 * mod::PatternBytes - 1); }, Refusal::Truncated},
    {"SamplesCutShort", [](Bytes& file) { file.resize(mod::HeaderBytes + 2 * mod::PatternBytes); }, Refusal::Truncated},
    {"OneByteShort", [](Bytes& file) { file.pop_back(); }, Refusal::Truncated},
    {"ALongerSampleThanTheFileHolds",
     [](Bytes& file) { PutWord(file, Instrument(player_test::Pluck) + mod::LengthAt, 3001); }, Refusal::Truncated},
    {"BytesPastItsEnd", [](Bytes& file) { file.resize(file.size() + 3); }, Refusal::None},
    {"UnplayedPatternPastTheFile", [](Bytes& file) { file[mod::OrderAt + 100] = 100; }, Refusal::Truncated},
};

class Loader : public testing::TestWithParam<Damage> {};

TEST_P(Loader, RefusesWhatItCannotPlayAndSaysWhy) {
    // Each case damages its own fresh copy, so no change carries over to the next.
    Bytes file = TwoPatternModule();
    GetParam().apply(file);
    EXPECT_EQ(Read(file), GetParam().refusal);
}

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Files, Loader, testing::ValuesIn(Damages), [](const auto& info) { return info.param.name; });

TEST(LoaderFields, CountsThePatternsOfTheWholeOrderList) {
    Bytes file = TwoPatternModule();
    file[mod::SongLengthAt] = 1;  // position 0 plays pattern 1; 0 is stored too
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    // The highest entry is 1, so patterns 0 and 1 are both stored. Counting only the played part
    // would matter beyond this field, as the sample data begins after the last stored pattern.
    EXPECT_EQ(song.patterns, 2);
    EXPECT_EQ(song.length, 1);
}

// Old trackers left entries of 80h and above past the song: ProTracker
// counts the patterns from the highest entry, which such garbage cannot be.
TEST(LoaderFields, PassesOverGarbagePastTheSongWhenCountingPatterns) {
    Bytes file = TwoPatternModule();
    // Fills positions 3 to 127 with 83h to FFh, so every entry past the three played ones is out
    // of range and the largest still fits a byte.
    for (int i = 3; i < mod::OrderCount; ++i) file[mod::OrderAt + i] = static_cast<uint8_t>(0x80 + i);
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    EXPECT_EQ(song.patterns, 2);
    EXPECT_EQ(song.length, 3);
}

TEST(LoaderFields, ASongLongerThanTheOrderListPlaysItAll) {
    Bytes file = TwoPatternModule();
    // C8h is 200, more than the 128 entries the list holds; the length is cut to the list instead
    // of the file being refused.
    file[mod::SongLengthAt] = 0xC8;
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    EXPECT_EQ(song.length, mod::OrderCount);
}

TEST(LoaderFields, BoundsEveryInstrumentField) {
    mod::Module module = player_test::BaseModule(1);
    // Each of the four samples is 100 bytes, 50 words, and has no loop yet; the words patched in
    // below are what the loader has to bound.
    module.instruments[0] = {"", std::vector<int8_t>(100, 1), 0, 64, 0, 0};
    module.instruments[1] = {"", std::vector<int8_t>(100, 1), 0, 64, 0, 0};
    module.instruments[2] = {"", std::vector<int8_t>(100, 1), 0, 64, 0, 0};
    module.instruments[3] = {"", std::vector<int8_t>(100, 1), 0, 64, 0, 0};
    Bytes file = mod::WriteModule(module);
    PutWord(file, Instrument(1) + mod::LoopStartAt, 40);   // 80 bytes in, 40 words long: past the end
    PutWord(file, Instrument(1) + mod::LoopLengthAt, 40);
    PutWord(file, Instrument(2) + mod::LoopStartAt, 50);   // starts at the end
    PutWord(file, Instrument(2) + mod::LoopLengthAt, 4);
    PutWord(file, Instrument(3) + mod::LoopStartAt, 10);   // one word: no loop
    PutWord(file, Instrument(3) + mod::LoopLengthAt, 1);
    file[Instrument(3) + mod::VolumeAt] = 0xFF;
    file[Instrument(4) + mod::FinetuneAt] = 0xF9;  // the high nibble means nothing

    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    EXPECT_EQ(song.samples[0].loopStart, 40);
    // The sample's 50 words less the start at 40 leave 10, so the loop is shortened and keeps its
    // start.
    EXPECT_EQ(song.samples[0].loopLength, 10);
    // A start at word 50 leaves no words to loop, so the loop is dropped.
    EXPECT_EQ(song.samples[1].loopLength, 0);
    EXPECT_EQ(song.samples[2].loopLength, 0);
    EXPECT_EQ(song.samples[2].volume, mod::MaxVolume);
    // Only the low nibble of F9h is kept, which gives 9.
    EXPECT_EQ(song.samples[3].finetune, 9);
}

TEST(LoaderFields, RefusesAModuleLargerThanRealModeMemory) {
    mod::Module module = player_test::BaseModule(1);
    // 1FFFEh bytes are 65535 words, the longest sample a 16-bit word count can state. Seventeen of
    // them come to 2228190 bytes, over twice the megabyte that real mode addresses, while the file
    // itself is complete.
    for (int i = 0; i < 17; ++i) module.instruments[i] = {"", std::vector<int8_t>(0x1FFFE, 1), 0, 64, 0, 0};
    EXPECT_EQ(Read(mod::WriteModule(module)), Refusal::TooLarge);
}

TEST(Placement, PutsPatternsFirstAndEachSampleOnAParagraphOfItsOwn) {
    const Bytes file = TwoPatternModule();
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    // The header must be read first, because it works out how many paragraphs to allocate. The EEh
    // fill keeps bytes that were not written from passing as placed zeros.
    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes, 0xEE);
    player::PlaceModule(file.data(), song, memory.data());

    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 2 * mod::PatternBytes, file.begin() + mod::HeaderBytes));
    // Follows where the next sample should start, worked out here from the sizes alone.
    uint32_t paragraph = 2 * player::PatternParagraphs;
    for (const player::Sample& sample : song.samples) {
        EXPECT_EQ(sample.paragraph, paragraph);
        const uint32_t bytes = sample.words * 2u;
        const auto placed = memory.begin() + paragraph * player::ParagraphBytes;
        EXPECT_TRUE(std::equal(file.begin() + sample.fileOffset, file.begin() + sample.fileOffset + bytes, placed));
        // A repeated loop can reach past the sample's own last byte, so the space taken is the
        // larger of the two ends.
        const uint32_t placedBytes = std::max(bytes, (sample.loopStart + sample.placedLoop) * 2u);
        // Rounds up to whole paragraphs: 40 bytes take 3. An empty sample takes none, so the next
        // one starts at the same paragraph.
        paragraph += (placedBytes + player::ParagraphBytes - 1) / player::ParagraphBytes;
    }
    EXPECT_EQ(song.paragraphs, paragraph);
}

// A loop shorter than MinPlacedLoopBytes is placed after itself again and
// again, whole, until it is that long: a voice then wraps it seldom.
TEST(Placement, RepeatsShortLoopsAfterThemselves) {
    mod::Module module = player_test::BaseModule(1);
    std::vector<int8_t> data(40);
    // The values run from 0 to 117, all different and within int8_t, so a repeat that is off by
    // even one byte shows.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<int8_t>(i * 3);
    module.instruments[0] = {"", data, 0, 64, 10, 6};   // the loop: bytes 10-15
    module.instruments[1] = {"", std::vector<int8_t>(2000, 5), 0, 64, 0, 2000};  // long enough already
    const Bytes file = mod::WriteModule(module);
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    const player::Sample& sample = song.samples[0];
    EXPECT_EQ(sample.loopLength, 3);
    // Rounds up to a multiple of the 6-byte loop; a minimum of 20 would give (20 + 5) / 6 * 6 =
    // 24, four whole loops.
    EXPECT_EQ(sample.placedLoop * 2u, (player::MinPlacedLoopBytes + 5) / 6 * 6) << "whole loops, at least that long";
    EXPECT_EQ(song.samples[1].placedLoop, song.samples[1].loopLength);

    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes, 0xEE);
    player::PlaceModule(file.data(), song, memory.data());
    const uint8_t* placed = memory.data() + sample.paragraph * player::ParagraphBytes;
    // Byte 16, the first after the loop, must hold data[10] again and byte 22 likewise. The
    // repeats replace the sample's own bytes there, which a looping voice would not reach.
    for (uint32_t at = 10; at < 10u + sample.placedLoop * 2u; ++at)
        ASSERT_EQ(placed[at], static_cast<uint8_t>(data[10 + (at - 10) % 6])) << at;
}

// The first MOD format: 15 instruments, no signature, the patterns from
// byte 600, loop starts in bytes (a looped sample plays from there), the
// byte after the song's length its tempo.
TEST(SoundTracker, TakesTheFifteenInstrumentLayout) {
    const mod::Module module = player_test::SoundTrackerSong();
    const Bytes file = player_test::SoundTrackerFile(module);
    player::Song song{};
    ASSERT_EQ(Read(file, song), Refusal::None);
    EXPECT_EQ(song.patternsAt, mod::SoundTrackerHeaderBytes);
    EXPECT_EQ(song.patterns, 2);
    EXPECT_EQ(song.length, 2);
    EXPECT_EQ(song.tempo, mod::StartTempo);
    const player::Sample& looped = song.samples[5];
    const size_t loopStart = module.instruments[5].loopStart;
    EXPECT_EQ(looped.loopStart, 0) << "it plays from its loop";
    EXPECT_EQ(looped.loopLength * 2u, module.instruments[5].loopLength);
    EXPECT_EQ(looped.words * 2u, module.instruments[5].data.size() - loopStart);
    // Samples are stored back to back after the patterns, so the sixth starts after the sizes of
    // the five before it. Its file offset then skips the part before the loop.
    const size_t instrument6 = mod::SoundTrackerHeaderBytes + 2 * mod::PatternBytes +
                               module.instruments[0].data.size() + module.instruments[1].data.size() +
                               module.instruments[2].data.size() + module.instruments[3].data.size() +
                               module.instruments[4].data.size();
    EXPECT_EQ(looped.fileOffset, instrument6 + loopStart);
    // This layout describes 15 instruments; the remaining entries must be empty so that placing
    // the module copies nothing for them.
    for (int i = mod::SoundTrackerInstruments; i < mod::InstrumentCount; ++i) EXPECT_EQ(song.samples[i].words, 0) << i;

    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
    EXPECT_TRUE(std::equal(memory.begin(), memory.begin() + 2 * mod::PatternBytes, file.begin() + mod::SoundTrackerHeaderBytes));
    // This check reads the placed memory, so it has to follow PlaceModule.
    EXPECT_EQ(player::HoldsProTrackerData(song, memory.data()), Refusal::None);
}

// SoundTracker sets the Amiga's timer from the byte: (240 - t) * 122 ticks
// of 709379 Hz a tick; 0 and 120 mean 125 beats a minute.
TEST(SoundTracker, ReadsTheTempoByte) {
    // For 100, 140 * 122 = 17080 timer ticks give 41.5 Hz, and 2.5 beats a minute per Hz make 104.
    // For 200 the result is about 363, which is held at 255. The formula would turn 120 into 121,
    // so that value needs its own case.
    const struct {
        uint8_t byte;
        uint8_t tempo;
    } cases[] = {{0, 125}, {120, 125}, {100, 104}, {160, 182}, {1, 61}, {200, 255}, {220, 255}};
    for (const auto& c : cases) {
        player::Song song{};
        ASSERT_EQ(Read(player_test::SoundTrackerFile(player_test::SoundTrackerSong(), c.byte), song), Refusal::None);
        EXPECT_EQ(song.tempo, c.tempo) << "byte " << int{c.byte};
    }
    // 220 is still taken as a tempo, but 221 counts as a sign that the file is not in this layout.
    EXPECT_EQ(Read(player_test::SoundTrackerFile(player_test::SoundTrackerSong(), 221)), Refusal::UnknownLayout);
}

// Without a signature only a header that shows the layout is taken.
TEST(SoundTracker, RefusesWhatIsNotClearlyOne) {
    const Bytes intact = player_test::SoundTrackerFile(player_test::SoundTrackerSong());
    const auto damaged = [&](size_t at, uint8_t value) {
        Bytes file = intact;
        file[at] = value;
        return file;
    };
    const size_t instrument = mod::InstrumentsAt + 2 * mod::InstrumentBytes;
    // The song length and the tempo byte lie between the instruments and the order list, so order
    // - 2 is the length.
    const size_t order = mod::InstrumentsAt + mod::SoundTrackerInstruments * mod::InstrumentBytes + 2;
    Bytes text(4000);
    // The sentence is 45 characters with its line break, so the modulus leaves out the terminating
    // zero.
    for (size_t i = 0; i < text.size(); ++i) text[i] = "The quick brown fox jumps over the lazy dog.\n"[i % 45];
    Bytes picture(4000);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 37 + (i >> 7));
    // Several of these values are bounded or passed over when a signature is present: volume,
    // finetune, too many positions, garbage past the song. Here each one refuses the file, since
    // the header's plausibility is the only evidence of the format. The file cut short has an
    // intact header, so it is recognised first and then reported as Truncated.
    const struct {
        const char* what;
        Bytes file;
        Refusal refusal;
    } cases[] = {
        {"a text file", text, Refusal::UnknownLayout},
        {"a picture's bytes", picture, Refusal::UnknownLayout},
        {"a volume above 64", damaged(instrument + mod::VolumeAt, 65), Refusal::UnknownLayout},
        {"a finetune out of range", damaged(instrument + mod::FinetuneAt, 0x10), Refusal::UnknownLayout},
        {"a sample longer than 64 KB", damaged(instrument + mod::LengthAt, 0x80), Refusal::UnknownLayout},
        {"an order entry of 80h", damaged(order + 127, 0x80), Refusal::UnknownLayout},
        {"no positions", damaged(order - 2, 0), Refusal::UnknownLayout},
        {"more positions than the order list", damaged(order - 2, 129), Refusal::UnknownLayout},
        {"cut short", Bytes(intact.begin(), intact.end() - 1), Refusal::Truncated},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.file), c.refusal) << c.what;
}

}  // namespace
