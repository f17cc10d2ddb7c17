// The picture fuzzer's oracle and seeds: LoadPicture agrees with the
// oracle's decoder on every seed, and the oracle sees each way a load can go
// wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "fuzz/picture_oracle.h"
#include "fuzz/picture_seeds.h"
#include "support/host_machine.h"
#include "intro/pcx_format.h"

namespace {

class PictureOracleTest : public HostMachine {
protected:
    fuzz::PictureOracle oracle{folder};
    const std::vector<fuzz::Seed> seeds = fuzz::PictureSeeds(fuzz::ReadWholeFile(PICTURE_PCX_FILE));
    // The name must be that of an existing seed, because the search result is used without a test
    // for the end of the list.
    const std::vector<uint8_t>& Seed(const std::string& name) {
        return std::ranges::find(seeds, name, &fuzz::Seed::name)->bytes;
    }
};

TEST_F(PictureOracleTest, TheLoaderAgreesWithTheDecoderOnEverySeed) {
    // Demands more than a header, marker and palette, so an empty or truncated picture file fails
    // here and cannot pass as a seed with nothing to decode.
    ASSERT_GT(Seed("shipped").size(), pcx::HeaderSize + 1u + pcx::PaletteSize) << "the picture was read";
    for (const auto& [name, bytes] : seeds) {
        SCOPED_TRACE(name);
        EXPECT_EQ(oracle.Check(bytes), "");
    }
}

struct Misdeed {
    const char* seed;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the machine they are given.
    void (*during)(OpenMachine& machine);
    const char* seen;
};

TEST_F(PictureOracleTest, SeesEveryWayALoadCanGoWrong) {
    // Flipping a bit with ^ 1 changes a value whatever it was, so no row depends on what the seed
    // left there. The addresses in the messages are decimal: 719360 is the first byte after the
    // frame buffer, A0000h + 64000, and 124 is 7Ch.
    const Misdeed misdeeds[] = {
        {"small", [](OpenMachine& m) { m.memory.Byte(pc::Memory::VideoBase + pc::Memory::VideoSize) ^= 1; },
         "memory outside the frame buffer changed at 719360"},
        {"small", [](OpenMachine& m) { m.memory.Byte(0x7C) ^= 1; }, "memory outside the frame buffer changed at 124"},
        {"small", [](OpenMachine& m) { m.vga.SetDac(255, {m.vga.Dac()[255][0], m.vga.Dac()[255][1], uint8_t(m.vga.Dac()[255][2] ^ 1)}); }, "colour register 255 changed"},
        {"small", [](OpenMachine& m) { m.memory.Video()[64000 - 1] ^= 1; }, "the screen is not the decoded picture"},
        {"no_palette_marker", [](OpenMachine& m) { m.vga.SetDac(3, {uint8_t(m.vga.Dac()[3][0] ^ 1), m.vga.Dac()[3][1], m.vga.Dac()[3][2]}); },
         "the colour registers are not the picture's palette"},
        {"small", [](OpenMachine& m) {
             uint16_t handle = 0;
             // The handle is dropped without a Close, which is the whole misdeed.
             m.files.Open("dorvane.exe", handle);
         }, "a file was left open"},
        {"small", [](OpenMachine&) { throw pc::ProgramExit{100}; }, "the load ended the program with 100"},
    };
    for (const auto& [seed, during, seen] : misdeeds) {
        SCOPED_TRACE(seen);
        int reads = 0;  // at the second: after the header's, once the picture's colours are set
        oracle.duringRead = [&reads, during](OpenMachine& m) {
            // Exactly the second read, not every read from it on: a second flip of the same bit
            // would restore the value and hide the damage.
            if (++reads == 2) during(m);
        };
        EXPECT_EQ(oracle.Check(Seed(seed)), seen);
    }
}

}  // namespace
