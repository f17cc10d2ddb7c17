/*
 * Puts the virtual PC together: construction wires the display to memory, bus and clock, then
 * installs the glyphs and interrupt vectors that a BIOS would leave. Attach chooses the machine
 * Current returns, so it must come before any use of Current.
 */
#include <cstring>

#include "platform/host/bios_font.h"
#include "platform/host/machine.h"

namespace host {
namespace {
constexpr uint32_t GlyphBytes = 8;
constexpr uint32_t GlyphsPerTable = 128;
constexpr uint32_t TableBytes = GlyphBytes * GlyphsPerTable;

constexpr uint16_t VectorCount = 256;
constexpr uint8_t GraphicsGlyphsVector = 0x43;  // the video BIOS's 8x8 glyphs, codes 0-127
constexpr FarPtr BiosIret = {0xFF53, 0xF000};   // where the BIOS points the vectors it leaves alone
constexpr uint8_t Iret = 0xCF;

Machine* Attached = nullptr;

void SetVector(Memory& memory, uint8_t number, FarPtr handler) {
    // A vector takes four bytes in segment 0, offset word first: number 43h lies at 10Ch.
    const auto at = static_cast<uint16_t>(number * 4);
    memory.SetWord({at, 0}, handler.offset);
    memory.SetWord({static_cast<uint16_t>(at + 2), 0}, handler.segment);
}

// The ROM's glyphs and the interrupt vector table as the BIOS leaves it.
void InstallRom(Memory& memory) {
    std::memcpy(&memory.Byte(LowGlyphs), BiosFont, TableBytes);
    std::memcpy(&memory.Byte(HighGlyphs), BiosFont + TableBytes, TableBytes);
    memory.Byte(BiosIret) = Iret;
    // Every vector gets the bare IRET first, and the two glyph pointers then replace theirs, so
    // the loop has to come before them. The counter is 16 bits wide because a byte could not reach
    // 256.
    for (uint16_t number = 0; number < VectorCount; ++number)
        SetVector(memory, static_cast<uint8_t>(number), BiosIret);
    SetVector(memory, HighGlyphsVector, HighGlyphs);
    SetVector(memory, GraphicsGlyphsVector, LowGlyphs);
}
}  // namespace

Machine::Machine(std::unique_ptr<Clock> clock_)
    : clock(std::move(clock_)), vga(memory, bus, *clock) {
    InstallRom(memory);
}

Machine::Machine() : Machine(std::make_unique<VirtualClock>()) {}

void Machine::Connect(FrontEnd& frontEnd) {
    vga.frontEnd = &frontEnd;
    keyboard.frontEnd = &frontEnd;
}

// Only the address is kept: the machine must outlive its use through Current.
void Attach(Machine& machine) { Attached = &machine; }

Machine& Current() { return *Attached; }

}  // namespace host
