// Files other trackers write under a four-channel tag: refused where their
// layout shows what they are (by the header and the file's size, or once
// placed, by their patterns and samples), taken as ProTracker's where it
// does not.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture_modules.h"
#include "player/disguised_formats.h"

namespace {

using player_test::Bytes;

struct DisguiseCase {
    const char* name;
    Bytes (*file)(bool proTracker);
    bool headerShows;  // refused by ReadModuleHeader already
    player::Refusal refusal;
};
void PrintTo(const DisguiseCase& disguise, std::ostream* out) { *out << disguise.name; }

// What the engine says of the file: its header, then its placed data.
player::Refusal Check(const Bytes& file, bool& headerTook) {
    player::Song song{};
    const player::Refusal header = player::ReadModuleHeader(file.data(), static_cast<uint32_t>(file.size()), song);
    headerTook = header == player::Refusal::None;
    if (!headerTook) return header;
    std::vector<uint8_t> memory(song.paragraphs * player::ParagraphBytes);
    player::PlaceModule(file.data(), song, memory.data());
    return player::HoldsProTrackerData(song, memory.data());
}

class DisguisedFormat : public testing::TestWithParam<DisguiseCase> {};

TEST_P(DisguisedFormat, IsRefusedForWhatItIs) {
    bool headerTook = false;
    EXPECT_EQ(Check(GetParam().file(false), headerTook), GetParam().refusal);
    EXPECT_EQ(headerTook, !GetParam().headerShows);
}

TEST_P(DisguisedFormat, ItsProTrackerTwinIsTaken) {
    bool headerTook = false;
    EXPECT_EQ(Check(GetParam().file(true), headerTook), player::Refusal::None);
}

INSTANTIATE_TEST_SUITE_P(Formats, DisguisedFormat,
                         testing::Values(DisguiseCase{"ModsGrave", player_test::ModsGraveFile, true, player::Refusal::ModsGrave},
                                         DisguiseCase{"NoiseRunner", player_test::NoiseRunnerFile, false,
                                                      player::Refusal::NoiseRunner},
                                         DisguiseCase{"Adpcm", player_test::AdpcmFile, false, player::Refusal::AdpcmSamples}),
                         [](const auto& info) { return std::string(info.param.name); });

// UNIC's cells of three bytes leave its file shorter than its header says,
// and the loader refuses every file that is.
TEST(DisguisedFormats, UnicTrackersFileIsShortOfItsHeader) {
    bool headerTook = true;
    EXPECT_EQ(Check(player_test::UnicFile(), headerTook), player::Refusal::Truncated);
    EXPECT_FALSE(headerTook);
}

// Where something follows a UNIC file so that its size is ProTracker's,
// its cells show it.
TEST(DisguisedFormats, UnicTrackersFileOfProTrackersSizeShowsItsCells) {
    bool headerTook = false;
    EXPECT_EQ(Check(player_test::UnicFileOfProTrackersSize(), headerTook), player::Refusal::UnicTracker);
    EXPECT_TRUE(headerTook);
}

// The fixture family's own modules are ProTracker's, whatever their sizes.
TEST(DisguisedFormats, EveryFixtureIsTaken) {
    for (const player_test::Fixture& fixture : player_test::EffectFamilies()) {
        bool headerTook = false;
        EXPECT_EQ(Check(mod::WriteModule(fixture.module), headerTook), player::Refusal::None) << fixture.name;
    }
}

}  // namespace
