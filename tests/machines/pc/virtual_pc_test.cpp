// The virtual PC's memory map, I/O bus and keyboard.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "intro/screen.h"
#include "hardware/vga_registers.h"
#include "support/host_machine.h"
#include "machines/pc/bios_font.h"

namespace {


class VirtualPc : public HostMachine {};

TEST_F(VirtualPc, TheRomFontHasCodes0To127AtF000FA6EAndTheRestWhereVector1FPoints) {
    EXPECT_EQ(std::memcmp(&machine.memory.Byte(0xFFA6E), BiosFont, 1024), 0);
    // An interrupt vector lies at four times its number, offset word first and segment word after
    // it, so vector 1Fh is read at 7Ch and 7Eh.
    const FarPtr high = {ReadFarWord({0x7C, 0}), ReadFarWord({0x7E, 0})};
    EXPECT_EQ(std::memcmp(&machine.memory.Byte(high), BiosFont + 1024, 1024), 0);
    const uint32_t highStart = Linear(high);
    // The high half has to lie wholly inside C0000h-FFFFFh, and the next check keeps its 1024
    // bytes from overlapping the low half's.
    EXPECT_TRUE(highStart >= 0xC0000 && highStart + 1024 <= 0x100000) << "in the upper memory";
    EXPECT_TRUE(highStart + 1024 <= 0xFFA6E || highStart >= 0xFFA6E + 1024) << "apart from the low half";
    // Segment FF00h times 16 plus 0A6Eh is FFA6Eh, the address F000:FA6E also gives. Each glyph
    // takes 8 bytes, so 'A' (65) starts 520 bytes in.
    EXPECT_EQ(ReadFarByte({0x0A6E + 8 * 'A', 0xFF00}), BiosFont[8 * 'A']) << "FF00:0A6E is the same place";
}

TEST_F(VirtualPc, VectorsTheBiosLeavesAlonePointToAnIret) {
    constexpr uint8_t Iret = 0xCF;
    for (uint16_t number = 0; number < 256; ++number) {
        const FarPtr handler = {ReadFarWord({uint16_t(number * 4), 0}), ReadFarWord({uint16_t(number * 4 + 2), 0})};
        const uint32_t at = Linear(handler);
        // Vectors 1Fh and 43h point to glyph tables, which are data, so they are left out of the
        // check for an IRET.
        if (number == 0x1F) {
            EXPECT_EQ(at, Linear(pc::HighGlyphs));
        } else if (number == 0x43) {
            EXPECT_EQ(at, 0xFFA6Eu) << "the graphics glyphs, codes 0-127";
        } else {
            EXPECT_GE(at, 0xF0000u) << number;
            EXPECT_EQ(ReadFarByte(handler), Iret) << number;
        }
    }
}

TEST_F(VirtualPc, TheBusRecordsAccessesInOrderAndUnmappedPortsReadFF) {
    machine.bus.Record(true);
    PortOut(vga::DacWriteIndexPort, 7);
    // The read of an unmapped port is logged like any other access, with the FFh it returned.
    const uint8_t unmapped = PortIn(0x2A0);
    PortOut(vga::DacDataPort, 63);
    machine.bus.Record(false);
    // Written after recording stopped, so this 1 must be missing from the log compared below.
    PortOut(vga::DacDataPort, 1);
    EXPECT_EQ(unmapped, 0xFF);
    EXPECT_EQ(machine.bus.Recorded(), (std::vector<PortAccess>{{PortAccess::Out, vga::DacWriteIndexPort, 7},
                                                             {PortAccess::In, 0x2A0, 0xFF},
                                                             {PortAccess::Out, vga::DacDataPort, 63}}));
}

TEST_F(VirtualPc, TheKeyTestLeavesTheKeyWaiting) {
    EXPECT_FALSE(KeyWaiting());
    machine.keyboard.Push(pc::Keyboard::Space);
    EXPECT_TRUE(KeyWaiting());
    EXPECT_TRUE(KeyWaiting());
    // The test on the empty buffer counts too: one before the key was pushed and two after it.
    EXPECT_EQ(machine.keyboard.Tests(), 3u);
    EXPECT_EQ(machine.keyboard.Buffer().size(), 1u);
}

// The front end hears of the machine at the retrace wait alone: the music
// due, then the frame, then the keys pressed, then whether to stop.
TEST_F(VirtualPc, TheRetraceWaitIsWhereTheFrontEndIsCalled) {
    std::vector<std::string> calls;
    std::vector<uint16_t> keys = {0x1C0D, 0x011B};
    frontEnd.onSamplesDue = [&](double) { calls.push_back("samples"); };
    frontEnd.onFrame = [&](const pc::ShownFrame&, uint64_t shown) { calls.push_back("frame " + std::to_string(shown)); };
    // The front end is asked again until it has no key left. The call is logged before the list is
    // looked at, so two keys give three "key" entries in the first wait.
    frontEnd.nextKey = [&]() -> std::optional<uint16_t> {
        calls.push_back("key");
        if (keys.empty()) return std::nullopt;
        const uint16_t key = keys.front();
        keys.erase(keys.begin());
        return key;
    };
    bool stop = false;
    frontEnd.stopRequested = [&]() -> std::optional<uint8_t> {
        calls.push_back("stop?");
        return stop ? std::optional<uint8_t>(77) : std::nullopt;
    };
    KeyWaiting();
    EXPECT_TRUE(calls.empty()) << "the key test calls nobody";
    machine.vga.SetMode(GraphicsMode);
    WaitRetrace();
    // The whole list is compared, so an added, dropped or reordered call fails the test. The
    // second wait expects the samples callback twice before its frame, the first wait only once.
    EXPECT_EQ(calls, (std::vector<std::string>{"samples", "frame 1", "key", "key", "key", "stop?"}));
    EXPECT_EQ(machine.keyboard.Buffer(), (std::deque<uint16_t>{0x1C0D, 0x011B}));
    calls.clear();
    WaitRetrace();
    EXPECT_EQ(calls, (std::vector<std::string>{"samples", "samples", "frame 2", "key", "stop?"}));
    stop = true;
    // Once stopRequested gives a value, the wait ends the program with it as the exit code.
    EXPECT_EQ(ExitCodeOf(WaitRetrace), 77);
}

}  // namespace
