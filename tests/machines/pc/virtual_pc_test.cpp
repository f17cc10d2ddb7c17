// The virtual PC's memory map, I/O bus and keyboard.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/host_machine.h"
#include "machines/pc/bios_font.h"

namespace {

using host::PortAccess;

class VirtualPc : public HostMachine {};

TEST_F(VirtualPc, TheRomFontHasCodes0To127AtF000FA6EAndTheRestWhereVector1FPoints) {
    EXPECT_EQ(std::memcmp(&machine.memory.Byte(0xFFA6E), BiosFont, 1024), 0);
    const FarPtr high = {ReadFarWord({0x7C, 0}), ReadFarWord({0x7E, 0})};
    EXPECT_EQ(std::memcmp(&machine.memory.Byte(high), BiosFont + 1024, 1024), 0);
    const uint32_t highStart = host::Memory::Linear(high);
    EXPECT_TRUE(highStart >= 0xC0000 && highStart + 1024 <= 0x100000) << "in the upper memory";
    EXPECT_TRUE(highStart + 1024 <= 0xFFA6E || highStart >= 0xFFA6E + 1024) << "apart from the low half";
    EXPECT_EQ(ReadFarByte({0x0A6E + 8 * 'A', 0xFF00}), BiosFont[8 * 'A']) << "FF00:0A6E is the same place";
}

TEST_F(VirtualPc, VectorsTheBiosLeavesAlonePointToAnIret) {
    constexpr uint8_t Iret = 0xCF;
    for (uint16_t number = 0; number < 256; ++number) {
        const FarPtr handler = {ReadFarWord({uint16_t(number * 4), 0}), ReadFarWord({uint16_t(number * 4 + 2), 0})};
        const uint32_t at = host::Memory::Linear(handler);
        if (number == 0x1F) {
            EXPECT_EQ(at, host::Memory::Linear(host::HighGlyphs));
        } else if (number == 0x43) {
            EXPECT_EQ(at, 0xFFA6Eu) << "the graphics glyphs, codes 0-127";
        } else {
            EXPECT_GE(at, 0xF0000u) << number;
            EXPECT_EQ(ReadFarByte(handler), Iret) << number;
        }
    }
}

TEST_F(VirtualPc, TheBusRecordsAccessesInOrderAndUnmappedPortsReadFF) {
    machine.bus.recording = true;
    PortOut(0x3C8, 7);
    const uint8_t unmapped = PortIn(0x2A0);
    PortOut(0x3C9, 63);
    machine.bus.recording = false;
    PortOut(0x3C9, 1);
    EXPECT_EQ(unmapped, 0xFF);
    EXPECT_EQ(machine.bus.recorded, (std::vector<PortAccess>{{PortAccess::Out, 0x3C8, 7},
                                                             {PortAccess::In, 0x2A0, 0xFF},
                                                             {PortAccess::Out, 0x3C9, 63}}));
}

TEST_F(VirtualPc, TheKeyTestLeavesTheKeyWaiting) {
    std::vector<uint64_t> seen;
    machine.keyboard.onTest = [&](uint64_t test) {
        seen.push_back(test);
        if (test == 2) machine.keyboard.Push(host::Keyboard::Space);
    };
    EXPECT_FALSE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting()) << "a key pushed by the hook counts for the test it is called in";
    EXPECT_TRUE(KeyWaiting());
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(machine.keyboard.buffer.size(), 1u);
}

}  // namespace
