// The module fuzzer's oracle and seeds: the host player answers each seed
// with the status it should, and the oracle sees a file left open and a
// start that disagrees with our engine's loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "fuzz/module_oracle.h"
#include "fuzz/module_seeds.h"
#include "support/host_machine.h"
#include "intro/module_player.h"

namespace {

class ModuleOracleTest : public HostMachine {
protected:
    fuzz::ModuleOracle oracle{folder};
    const std::vector<fuzz::Seed> seeds = fuzz::ModuleSeeds(fuzz::ReadWholeFile(TOLVU_MODULE_FILE));
    const std::vector<uint8_t>& Small() const {
        return std::ranges::find(seeds, std::string("small"), &fuzz::Seed::name)->bytes;
    }
};

TEST_F(ModuleOracleTest, EverySeedStartsWithTheStatusItShould) {
    const std::pair<const char*, uint16_t> expected[] = {
        {"tolvu", PlayerPlaying},
        {"tolvu_with_the_longest_sample", PlayerPlaying},
        {"tolvu_with_3_longest_samples", PlayerPlaying},
        {"tolvu_with_7_longest_samples", PlayerOutOfMemory},
        {"small", PlayerPlaying},
        {"small_flt4", PlayerPlaying},
        {"small_8chn", PlayerCannotRead},  // eight channels: patterns twice as long as the file holds
        {"small_no_signature", PlayerCannotRead},  // no signature of a four-channel module
        {"small_without_its_last_byte", PlayerCannotRead},
        {"header_only", PlayerCannotRead},
        {"cut_in_the_header", PlayerCannotRead},
        {"nothing", PlayerCannotRead},
    };
    ASSERT_EQ(seeds.size(), std::size(expected));
    for (const auto& [name, status] : expected) {
        SCOPED_TRACE(name);
        const auto seed = std::ranges::find(seeds, std::string(name), &fuzz::Seed::name);
        ASSERT_NE(seed, seeds.end());
        uint16_t got = 0xFFFF;
        EXPECT_EQ(oracle.Check(seed->bytes, got), "");
        EXPECT_EQ(got, status);
    }
}

TEST_F(ModuleOracleTest, SeesAFileLeftOpen) {
    oracle.duringRead = [](pc::DosFiles& files) {
        uint16_t handle = 0;
        files.Open("tolvu.mod", handle);
    };
    uint16_t status = 0;
    EXPECT_EQ(oracle.Check(Small(), status), "a file was left open");
}

// A module cut while it is read: the host refuses what it read, which is not
// what our engine was given.
TEST_F(ModuleOracleTest, SeesAStartThatDisagreesWithOurEngine) {
    oracle.duringRead = [this](pc::DosFiles&) { std::filesystem::resize_file(folder / "tolvu.mod", 2000); };
    uint16_t status = 0;
    EXPECT_EQ(oracle.Check(Small(), status), "the start answered 1 where our engine answers 0");
}

}  // namespace
