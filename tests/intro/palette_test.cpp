// The built-in palette: the entries the intro draws with, and its upload
// through the DAC ports.
#include <gtest/gtest.h>

#include <vector>

#include "intro/intro_palette.h"
#include "hardware/vga_registers.h"
#include "support/host_machine.h"

namespace {

struct Entry {
    int index;
    uint8_t red, green, blue;
};

// Entries the intro draws with or relies on: the text band's orange, the
// dots' greys, the bars' reds, the balls' blue ramp, the logo's magentas,
// the black block and the one light red entry.
constexpr Entry KnownEntries[] = {
    {0, 0, 0, 0},       {6, 42, 21, 0},     {15, 63, 63, 63},   {21, 42, 42, 42},   {22, 38, 38, 38},
    {23, 35, 35, 35},   {24, 31, 31, 31},   {25, 28, 28, 28},   {32, 63, 0, 0},     {48, 63, 54, 54},
    {50, 63, 39, 39},   {52, 63, 23, 23},   {54, 63, 8, 8},     {100, 1, 50, 0},    {115, 31, 63, 62},
    {144, 0, 0, 63},    {151, 0, 0, 41},    {159, 0, 0, 16},    {177, 63, 46, 63},  {180, 63, 23, 63},
    {183, 63, 0, 63},   {200, 63, 44, 32},  {201, 63, 41, 28},  {202, 63, 39, 24},  {203, 60, 37, 23},
    {204, 58, 35, 22},  {205, 55, 34, 21},  {206, 52, 32, 20},  {207, 50, 31, 19},  {223, 10, 8, 3},
    {232, 49, 10, 10},  {240, 10, 49, 12},  {254, 49, 10, 10},  {255, 63, 38, 38},
};

TEST(IntroPalette, HoldsTheKnownEntries) {
    for (const Entry& entry : KnownEntries) {
        SCOPED_TRACE(entry.index);
        EXPECT_EQ(IntroPalette[entry.index * 3], entry.red);
        EXPECT_EQ(IntroPalette[entry.index * 3 + 1], entry.green);
        EXPECT_EQ(IntroPalette[entry.index * 3 + 2], entry.blue);
    }
}

TEST(IntroPalette, KeepsItsRangesShape) {
    for (int i = 0; i < PaletteEntries * 3; ++i) EXPECT_LE(IntroPalette[i], 63) << "byte " << i;
    for (int i = 224 * 3; i < 232 * 3; ++i) EXPECT_EQ(IntroPalette[i], 0) << "byte " << i;
    for (int i = 16; i < 32; ++i) {  // greys, darker step by step
        EXPECT_EQ(IntroPalette[i * 3], IntroPalette[i * 3 + 1]);
        EXPECT_EQ(IntroPalette[i * 3], IntroPalette[i * 3 + 2]);
        if (i > 16) {
            EXPECT_LT(IntroPalette[i * 3], IntroPalette[i * 3 - 3]);
        }
    }
    for (int i = 145; i < 160; ++i) {  // the balls' blue, darker step by step
        EXPECT_EQ(IntroPalette[i * 3] + IntroPalette[i * 3 + 1], 0);
        EXPECT_LT(IntroPalette[i * 3 + 2], IntroPalette[i * 3 - 1]);
    }
}

TEST(SetIntroPalette, WritesIndexZeroThenEveryComponentRedFirst) {
    TestMachine machine;
    pc::Attach(machine);
    machine.bus.Record(true);
    SetIntroPalette();

    std::vector<PortAccess> expected = {{PortAccess::Out, vga::DacWriteIndexPort, 0}};
    for (int i = 0; i < PaletteEntries * 3; ++i) expected.push_back({PortAccess::Out, vga::DacDataPort, IntroPalette[i]});
    EXPECT_EQ(machine.bus.Recorded(), expected);
    for (int i = 0; i < PaletteEntries; ++i) {
        const std::array<uint8_t, 3> entry = {IntroPalette[i * 3], IntroPalette[i * 3 + 1], IntroPalette[i * 3 + 2]};
        EXPECT_EQ(machine.vga.Dac()[i], entry) << "register " << i;
    }
}

}  // namespace
